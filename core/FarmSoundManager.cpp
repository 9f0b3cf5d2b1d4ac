/*
 * Plays the game's sounds by name, using a table of audio sources filled in Awake from the child
 * objects, so nothing can be played before that. Music and ambience each run in an endless loop: a
 * track plays, a timer waits for its length plus a pause, then a random track follows. Each loop
 * has its own current source and its own timer, so the two don't disturb each other. Single
 * effects go through Play, gradual changes through FadeVolume, and the mixer switches mute whole
 * groups, for instance while an advertisement is shown.
 */
#include "core/FarmSoundManager.h"

#include "core/GameController.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "monetisation/AdsManager.h"

using engine::AudioSource;
using engine::Ref;
using engine::Tween;

namespace {
constexpr float kMutedDecibels = -140;
}

void FarmSoundManager::Awake() {
    _instance = this;
    // A reloaded scene's sources replace the old ones.
    _sources.clear();
    for (AudioSource* source : gameObject()->GetComponentsInChildren<AudioSource>()) {
        const std::string& name = source->gameObject()->Name();
        // The object's name is the key, so of two children with the same name the later one is
        // kept.
        _sources[name] = Ref<AudioSource>(source);
        // Far enough in the past that a first PlayOnce early in the session isn't refused for
        // coming too soon.
        _lastPlayed[name] = -100;
    }
}

void FarmSoundManager::OnDestroy() {
    // A newer manager may already have taken the instance; the old one's end must not clear it.
    if (_instance == this) {
        _instance = nullptr;
        _sources.clear();
    }
}

AudioSource* FarmSoundManager::Source(std::string_view name) const {
    auto it = _sources.find(std::string(name));
    return it == _sources.end() ? nullptr : it->second.Get();
}

AudioSource* FarmSoundManager::Play(std::string_view name, bool instance, float volume, float pitch) {
    AudioSource* source = Source(name);
    if (!source) {
        engine::Log::Error("No Audio source named " + std::string(name));
        return nullptr;
    }
    // A copy lets the same sound overlap itself, while the shared source is cut off and restarted.
    // The settings not copied here keep the defaults of a new source.
    if (instance) {
        engine::GameObject* copy = engine::GameObject::Create(std::string(name), transform());
        auto* played = copy->AddComponent<AudioSource>();
        played->playOnAwake = false;
        played->clip = source->clip;
        played->loop = false;
        played->mute = source->mute;
        played->spatialBlend = source->spatialBlend;
        played->outputAudioMixerGroup = source->outputAudioMixerGroup;
        // A clip plays for its length divided by its pitch; the copy outlives it a little.
        const float length = source->clip ? source->clip->length() : 0.0f;
        // A 2 second clip at pitch 2 is heard for 1 second and its copy destroyed after 1.1. A
        // pitch of zero or below uses the plain length, which avoids dividing by zero.
        const float heard = pitch > 0 ? length / pitch : length;
        engine::Object::Destroy(copy, heard + 0.1f);
        source = played;
    }
    source->Stop();
    source->SetTime(0);
    source->volume = volume;
    source->pitch = pitch;
    source->Play();
    return source;
}

void FarmSoundManager::PlayOnce(std::string_view name, bool instance, float volume, float pitch, float minDelay,
                                std::string_view alias) {
    // Sounds played under one alias share one delay, so different clips can hold each other back.
    const std::string key(alias.empty() ? name : alias);
    const float now = engine::Time::Now();
    auto it = _lastPlayed.find(key);
    // The gap must be strictly longer than the delay, so even a delay of 0 stops a second call at
    // the same time. A refused call doesn't restart the wait.
    if (it != _lastPlayed.end() && !(now - it->second > minDelay)) return;
    _lastPlayed[key] = now;
    Play(name, instance, volume, pitch);
}

void FarmSoundManager::Stop(std::string_view name) {
    AudioSource* source = Source(name);
    if (!source) {
        engine::Log::Error("No Audio source named " + std::string(name));
        return;
    }
    source->Stop();
}

void FarmSoundManager::Init() {
    PlayAmbient("Waves" + std::to_string(engine::Random::Range(0, 2)), 0.2f, 1);
    AudioSource* first = Play("Music0", false, 0.15f, 1);
    // The first track bypasses Cycle, so its source and timer are set by hand. Once Music1 starts
    // through PlayMusic, the random loop takes over.
    _currentMusic = first;
    _musicTween.Kill();
    const float wait = (first && first->clip ? first->clip->length() : 0.0f) + SecondsBetweenMusics;
    _musicTween = engine::Tweens::DelayedCall(wait, [this] { PlayMusic("Music1", 0.2f, 1); }).SetLink(gameObject());
}

void FarmSoundManager::PlayMusic(std::string_view name, float volume, float pitch) {
    Cycle(_currentMusic, _musicTween, std::string(name), volume, pitch, true);
}

void FarmSoundManager::PlayRandomMusic() { PlayMusic("Music" + std::to_string(engine::Random::Range(0, 2)), 0.2f, 1); }

void FarmSoundManager::PlayAmbient(std::string_view name, float volume, float pitch) {
    Cycle(_currentAmbientSource, _ambientTween, std::string(name), volume, pitch, false);
}

void FarmSoundManager::PlayRandomAmbient() {
    const std::string family = engine::Random::Value() > 0.5f ? "Ambient" : "Waves";
    PlayAmbient(family + std::to_string(engine::Random::Range(0, 2)), 0.2f, 1);
}

// Both references are kept by callbacks that run later, so they must be members of this manager
// and not locals of a caller. The name is taken by value for the same reason.
void FarmSoundManager::Cycle(Ref<AudioSource>& current, Tween& timer, std::string name, float volume, float pitch,
                             bool music) {
    timer.Kill();
    // The fade and the pause between tracks are one pending step: a new track cancels both.
    auto next = [this, &current, &timer, name, volume, pitch, music] {
        AudioSource* played = Play(name, false, volume, pitch);
        current = played;
        // A missing source or clip counts as length 0, so the loop waits out the pause and tries
        // another track instead of ending.
        const float length = played && played->clip ? played->clip->length() : 0.0f;
        const float wait = length + (music ? SecondsBetweenMusics : SecondsBetweenAmbients);
        timer = engine::Tweens::DelayedCall(wait, [this, music] {
                    if (music) PlayRandomMusic();
                    else PlayRandomAmbient();
                }).SetLink(gameObject());
    };
    // A playing track is faded out for half a second before the next begins; with none, the next
    // starts at once.
    if (AudioSource* playing = current.Get()) {
        timer = FadeVolume(playing, 0, 0.5f).OnComplete(next);
    } else {
        next();
    }
}

// Starts from the source's current volume. The tween is linked to the manager's object rather than
// the source's, so the reference covers a source that is destroyed first. The caller gets the
// tween to stop it or add to it.
Tween FarmSoundManager::FadeVolume(AudioSource* source, float endVal, float duration) {
    Ref<AudioSource> ref(source);
    return Tween::To<float>([ref] { return ref ? ref->volume : 0.0f; },
                            [ref](float v) {
                                if (AudioSource* s = ref.Get()) s->volume = v;
                            },
                            endVal, duration)
        .SetLink(gameObject());
}

void FarmSoundManager::SetMixer(const char* parameter, float decibels) {
    if (!Mixer) {
        // Warned about once, since each switch comes through here.
        if (!_warnedNoMixer) engine::Log::Warning("The sound manager has no mixer: its switches do nothing");
        _warnedNoMixer = true;
        return;
    }
    Mixer->SetFloat(parameter, decibels);
}

void FarmSoundManager::MuteSound() { SetMixer("SFXVolume", kMutedDecibels); }
// 0 decibels passes the group through at its own level, neither raised nor lowered.
void FarmSoundManager::UnmuteSound() { SetMixer("SFXVolume", 0); }
void FarmSoundManager::MuteMusic() { SetMixer("MusicVolume", kMutedDecibels); }
void FarmSoundManager::UnmuteMusic() { SetMixer("MusicVolume", 0); }

Tween FarmSoundManager::DOFadeSound(std::string_view name, float endVal, float duration, bool stopSourceAfter) {
    AudioSource* source = Source(name);
    if (!source) {
        engine::Log::Error("No Audio source named " + std::string(name));
        return {};
    }
    // A source that is already playing goes on from where it is; Play of this class would rewind
    // it and set its volume.
    if (!source->isPlaying()) source->Play();
    Tween fade = FadeVolume(source, endVal, duration);
    if (stopSourceAfter) {
        Ref<AudioSource> ref(source);
        // Runs on completion, so a fade that is killed early leaves the source playing.
        fade.OnComplete([ref] {
            if (AudioSource* s = ref.Get()) s->Stop();
        });
    }
    return fade;
}

void FarmSoundManager::StartRain() {
    // Silenced first so that the fade rises from 0 and not from the volume left by earlier use.
    if (AudioSource* rain = Source("Rain")) rain->volume = 0;
    DOFadeSound("Rain", 1, 2, false);
}

// The easing starts slowly: from volume 1, half-way through the 4 seconds it is still 0.75, and
// most of the drop comes at the end.
void FarmSoundManager::StopRain() { DOFadeSound("Rain", 0, 4, true).SetEase(engine::Ease::InQuad); }

void FarmSoundManager::StartPlane() {
    if (AudioSource* plane = Source("Plane")) plane->volume = 0;
    DOFadeSound("Plane", 0.6f, 2, false);
}

void FarmSoundManager::StopPlane() { DOFadeSound("Plane", 0, 2, true); }

void FarmSoundManager::SetSoundUnderwater() {
    GameController* game = GameController::Instance();
    engine::Camera* camera = game ? game->GameCamera.Get() : nullptr;
    if (!camera) return;
    auto* filter = camera->GetComponent<engine::AudioLowPassFilter>();
    // The filter is created on first use and then kept. The cutoff is set at creation, so a filter
    // already on the camera keeps its own.
    if (!filter) {
        filter = camera->gameObject()->AddComponent<engine::AudioLowPassFilter>();
        filter->cutoffFrequency = UnderwaterCutoff;
    }
    filter->SetEnabled(true);
}

void FarmSoundManager::SetSoundBackToNormal() {
    GameController* game = GameController::Instance();
    engine::Camera* camera = game ? game->GameCamera.Get() : nullptr;
    if (!camera) return;
    // Switched off rather than removed, so the next time underwater finds it again.
    if (auto* filter = camera->GetComponent<engine::AudioLowPassFilter>()) filter->SetEnabled(false);
}

void FarmSoundManager::Tick(float pitch) {
    AudioSource* tick = Source("Tick");
    // A tick still sounding is left to finish, and the new pitch is dropped with the call.
    if (tick && tick->isPlaying()) return;
    Play("Tick", false, 1, pitch);
}

void FarmSoundManager::EnableWater(bool on) {
    // Quick switching would otherwise leave two fades writing opposite volumes to the same source.
    _waterVolumeTween.Kill();
    AudioSource* water = Source("Water");
    if (!water) {
        engine::Log::Error("No Audio source named Water");
        return;
    }
    // Changes the volume alone; the source is neither started nor stopped here.
    _waterVolumeTween = FadeVolume(water, on ? 1.0f : 0.0f, 0.2f);
}

void FarmSoundManager::Update() {
    AdsManager* ads = AdsManager::Instance();
    const bool inAd = ads && ads->IsInAd();
    // Acts on the change, not the state, so the mixer is set once per advertisement and not each
    // frame. Without an ads manager this counts as no advertisement.
    if (inAd && !_wasInAd) {
        MuteSound();
        MuteMusic();
    } else if (!inAd && _wasInAd) {
        // The controller is asked to check the settings instead of unmuting here, because the
        // player's own choice may be to stay muted.
        if (GameController* game = GameController::Instance()) game->CheckSettingsValue();
    }
    _wasInAd = inAd;
}
