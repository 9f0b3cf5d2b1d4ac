/*
 * Drives mixer voices for a scene object: one voice for its own clip and a list of one-shots, held
 * only as ids. Play and PlayOneShot start voices with a snapshot from Params, and SyncVoices later
 * sends fresh snapshots and forgets voices that have ended. Until it runs, an id may belong to a
 * finished sound, so the queries ask the mixer whether it is still active. The pause flag covers
 * the clip and the one-shots together.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LiveObjects.h"

namespace engine {

AudioSource::AudioSource() { LiveObjects<AudioSource>::Add(this); }

AudioSource::~AudioSource() {
    StopVoices();
    LiveObjects<AudioSource>::Remove(this);
}

const std::vector<AudioSource*>& AudioSource::All() { return LiveObjects<AudioSource>::All(); }

VoiceParams AudioSource::Params(float scale, bool withLoop) const {
    VoiceParams p;
    p.volume = mute ? 0.0f : volume * scale;
    p.pitch = pitch;
    p.loop = withLoop && loop;
    p.group = outputAudioMixerGroup;
    // A filter beside a listener filters everything heard, not this source twice.
    if (auto* f = GetComponent<AudioLowPassFilter>(); f && f->isActiveAndEnabled() && !GetComponent<AudioListener>()) {
        p.lowPassCutoff = f->cutoffFrequency;
        p.lowPassQ = f->lowpassResonanceQ;
    }
    return p;
}

void AudioSource::Play() {
    if (!clip) {
        if (!_warnedNoClip) Log::Warningf("Audio source '{}' has no clip to play", Name());
        _warnedNoClip = true;
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warningf("Audio source '{}' is disabled and cannot play", Name());
        return;
    }
    auto& mixer = Audio::Mixer();
    // The old voice must stop before its id is overwritten, or nothing here could stop it any
    // more.
    if (_voice) mixer.Stop(_voice);
    _voice = mixer.Play(clip, Params(1.0f, true), _startTime);
    // The start time serves one Play only; the next begins at 0 unless SetTime is called again
    // while stopped.
    _startTime = 0;
    // Playing ends a pause for the whole source, so one-shots held by it resume too.
    if (_paused) {
        _paused = false;
        for (auto& s : _oneShots) mixer.SetPaused(s.id, false);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip) {
        Log::Warningf("Audio source '{}': a one-shot was asked without a clip", Name());
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warningf("Audio source '{}' is disabled and cannot play", Name());
        return;
    }
    auto& mixer = Audio::Mixer();
    VoiceId id = mixer.Play(std::move(oneShotClip), Params(volumeScale, false), 0, true);
    // A one-shot started during a pause waits with the others until UnPause or Play.
    if (_paused) mixer.SetPaused(id, true);
    // The scale is kept so SyncVoices can reapply it: volume 0.5 with scale 0.5 plays at 0.25, and
    // raising volume to 1 later gives 0.5.
    _oneShots.push_back({id, volumeScale});
}

void AudioSource::StopVoices() {
    auto& mixer = Audio::Mixer();
    if (_voice) mixer.Stop(_voice);
    _voice = 0;
    for (auto& s : _oneShots) mixer.Stop(s.id);
    _oneShots.clear();
}

void AudioSource::Stop() {
    StopVoices();
    _paused = false;
    _startTime = 0;
}

void AudioSource::Pause() {
    auto& mixer = Audio::Mixer();
    _paused = true;
    if (_voice) mixer.SetPaused(_voice, true);
    for (auto& s : _oneShots) mixer.SetPaused(s.id, true);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    auto& mixer = Audio::Mixer();
    _paused = false;
    if (_voice) mixer.SetPaused(_voice, false);
    for (auto& s : _oneShots) mixer.SetPaused(s.id, false);
}

bool AudioSource::isPlaying() const {
    if (_paused) return false;
    auto& mixer = Audio::Mixer();
    if (_voice && mixer.IsActive(_voice)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [&](const OneShot& s) { return mixer.IsActive(s.id); });
}

float AudioSource::time() const {
    if (_voice && Audio::Mixer().IsActive(_voice)) return static_cast<float>(Audio::Mixer().Time(_voice));
    return static_cast<float>(_startTime);
}

void AudioSource::SetTime(float seconds) {
    double length = clip ? clip->length() : 0.0;
    // Setting 5 seconds on a 3-second clip gives 3; without a clip the result is 0.
    double t = std::clamp(static_cast<double>(seconds), 0.0, length);
    if (_voice && Audio::Mixer().IsActive(_voice)) Audio::Mixer().SetTime(_voice, t);
    else _startTime = t;
}

void AudioSource::SyncVoices() {
    if (!_voice && _oneShots.empty()) return;
    auto& mixer = Audio::Mixer();
    if (_voice) {
        if (mixer.IsActive(_voice)) mixer.Set(_voice, Params(1.0f, true));
        else _voice = 0;
    }
    // Ended one-shots are dropped first, so the loop below updates active ones only.
    std::erase_if(_oneShots, [&](const OneShot& s) { return !mixer.IsActive(s.id); });
    for (auto& s : _oneShots) mixer.Set(s.id, Params(s.scale, false));
}

void AudioSource::OnEnable() {
    // The clip test spares a source used just for one-shots the warning Play would log.
    if (playOnAwake && clip) Play();
}

// Stop also clears the pause and start time, so enabling the source again doesn't resume the old
// sound.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
