#pragma once
// The small sound manager of the farmer's animation events and the tree-shaking game: clips
// loaded by resource path, played on pooled sources. It also keeps the "isSoundActive" switch
// (the listener's volume) and the "isVibrateActive" switch in the preferences.
#include <memory>
#include <string>
#include <string_view>

#include "core/AudioSourcePool.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/scene/Component.h"

class AudioMrg : public engine::Behaviour {
public:
    static inline bool isSoundActive = true;
    static inline bool isVibrateActive = true;
    static inline AudioMrg* instance = nullptr;
    static constexpr const char* SoundPrefKey = "isSoundActive";
    static constexpr const char* VibratePrefKey = "isVibrateActive";
    // Where the clip paths are looked up among the resources.
    static constexpr std::string_view ClipFolder = "audio/";

    std::unique_ptr<AudioSourcePool> audioSourcePool;
    std::shared_ptr<engine::AudioMixerGroup> audioMixerGroup;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySound(std::string_view path, bool loop = false);
    bool IsPlaying(std::string_view path);
    // Stops every source in the scene that plays that clip.
    void StopSound(std::string_view path);
    bool IsMute(std::string_view path);
    void MuteSound();
    void UnMuteSound();
    void StopAllSound();
    void ToggleSound(bool soundOn);
    void ToggleVibrate(bool vibrateOn);
    void PhoneShock();
    void PlayButtonClick() {}
    void OnPlayMoneyFX() {}

    static std::shared_ptr<engine::AudioClip> LoadClip(std::string_view path);

private:
    static void ApplyListenerVolume();
};
