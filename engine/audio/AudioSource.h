#pragma once
// Plays clips on a scene object: its own clip (Play, with loop), and overlapping one-shots.
// Volume, pitch, mute, mixer group and filter changes reach the sound at the end of the frame.
// Sounds play in 2-D: spatialBlend is kept for scene data only.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/SoftwareMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Behaviour {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0.0f;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

    // Plays `clip` from the start (or from the time set while stopped); a source without a
    // clip logs a warning and plays nothing.
    void Play();
    // Plays a clip over whatever this source plays, at volume × volumeScale.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.0f);
    // Stops everything this source plays and rewinds it.
    void Stop();
    void Pause();
    void UnPause();

    // Playing its clip or a one-shot, and not paused.
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // Pushes volume, pitch, group and filter to the playing sounds; the frame's end does it.
    void SyncVoices();

    static const std::vector<AudioSource*>& All();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceParams Params(float scale, bool withLoop) const;
    void StopVoices();

    struct OneShot {
        VoiceId id;
        float scale;
    };
    VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
    bool _paused = false;
    double _startTime = 0;
    bool _warnedNoClip = false;
};

}  // namespace engine
