#pragma once
// The farm's sound by name: each child of the manager carries one audio source and names the
// sound. It plays and rate-limits sounds, keeps a music and an ambience track cycling with
// short fades and pauses, fades the rain, seaplane and water loops, muffles everything under
// water and mutes both mixer groups while an ad plays.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class FarmSoundManager : public engine::Behaviour {
public:
    static FarmSoundManager* Instance() { return _instance; }

    std::shared_ptr<engine::AudioMixer> Mixer;  // exposes "SFXVolume" and "MusicVolume"
    float SecondsBetweenMusics = 30;
    float SecondsBetweenAmbients = 30;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The named source, stopped, rewound and played at that volume and pitch; with `instance`,
    // a copy of it that overlaps other plays and goes away once heard. None (and an error
    // line) for a name that is not a source.
    engine::AudioSource* Play(std::string_view name, bool instance = false, float volume = 1, float pitch = 1);
    // Plays only when more than `minDelay` seconds of game time passed since the last
    // PlayOnce of `alias` (of `name` when there is no alias).
    void PlayOnce(std::string_view name, bool instance = false, float volume = 1, float pitch = 1,
                  float minDelay = 0.1f, std::string_view alias = {});
    void Stop(std::string_view name);
    // The named source, or none (no log).
    engine::AudioSource* Source(std::string_view name) const;

    // Starts music and ambience.
    void Init();
    void PlayMusic(std::string_view name, float volume, float pitch);
    void PlayRandomMusic();
    void PlayAmbient(std::string_view name, float volume, float pitch);
    void PlayRandomAmbient();
    engine::AudioSource* CurrentMusic() const { return _currentMusic.Get(); }
    engine::AudioSource* CurrentAmbient() const { return _currentAmbientSource.Get(); }

    void MuteSound();
    void UnmuteSound();
    void MuteMusic();
    void UnmuteMusic();

    // Plays the named source (not rewound) and fades its volume; stops it at the end when told.
    engine::Tween DOFadeSound(std::string_view name, float endVal, float duration, bool stopSourceAfter);
    void StartRain();
    void StopRain();
    void StartPlane();
    void StopPlane();
    void SetSoundUnderwater();
    void SetSoundBackToNormal();
    void Tick(float pitch);
    void EnableWater(bool on);

    static constexpr float UnderwaterCutoff = 3444;

private:
    using SourceTable = std::unordered_map<std::string, engine::Ref<engine::AudioSource>>;
    void SetMixer(const char* parameter, float decibels);
    // A fade to silence of the current track, then the next one and its timer.
    void Cycle(engine::Ref<engine::AudioSource>& current, engine::Tween& timer, std::string name, float volume,
               float pitch, bool music);
    engine::Tween FadeVolume(engine::AudioSource* source, float endVal, float duration);

    static inline FarmSoundManager* _instance = nullptr;
    static inline SourceTable _sources;
    static inline std::unordered_map<std::string, float> _lastPlayed;
    engine::Ref<engine::AudioSource> _currentAmbientSource;
    engine::Ref<engine::AudioSource> _currentMusic;
    engine::Tween _musicTween;
    engine::Tween _ambientTween;
    bool _wasInAd = false;
    engine::Tween _waterVolumeTween;
    bool _warnedNoMixer = false;
};
