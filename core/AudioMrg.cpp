/*
 * Turns clip paths into clips and hands them to a source pool, while two static switches, read
 * from the preferences on waking, decide whether sound is heard and the phone vibrates. Awake has
 * to run before any play or query, since it builds the pool. Switching sound off only sets the
 * listener's volume to 0: clips still start and run on silently. Muting and stopping act on every
 * source in the scene, not just the pooled ones.
 */
#include "core/AudioMrg.h"

#include "core/AudioClipPath.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "monetisation/Vorn/ToolManager.h"

using engine::AudioSource;

void AudioMrg::Awake() {
    instance = this;
    audioSourcePool = std::make_unique<AudioSourcePool>(transform(), audioMixerGroup);
    // A missing preference reads as 1, so both switches start on; a stored value other than 1
    // means off.
    isSoundActive = engine::Prefs::GetInt(SoundPrefKey, 1) == 1;
    isVibrateActive = engine::Prefs::GetInt(VibratePrefKey, 1) == 1;
}

void AudioMrg::Start() {
    for (std::string_view path : {AudioClipPath::tree, AudioClipPath::seed, AudioClipPath::water, AudioClipPath::harvest})
        LoadClip(path);
    ApplyListenerVolume();
}

void AudioMrg::OnDestroy() {
    // A manager that woke later may have taken over the static pointer, which must then survive
    // this one's destruction.
    if (instance == this) instance = nullptr;
}

std::shared_ptr<engine::AudioClip> AudioMrg::LoadClip(std::string_view path) {
    return engine::Resources::Load<engine::AudioClip>(std::string(ClipFolder) + std::string(path));
}

void AudioMrg::ApplyListenerVolume() { engine::AudioListener::SetVolume(isSoundActive ? 1.0f : 0.0f); }

void AudioMrg::PlaySound(std::string_view path, bool loop) {
    audioSourcePool->Play(LoadClip(path), loop);
    ApplyListenerVolume();
}

bool AudioMrg::IsPlaying(std::string_view path) { return audioSourcePool->IsPlaying(LoadClip(path)); }

bool AudioMrg::IsMute(std::string_view path) { return audioSourcePool->IsMute(LoadClip(path)); }

void AudioMrg::StopSound(std::string_view path) {
    auto clip = LoadClip(path);
    // Without this check, a path that loads nothing would match playing sources whose clip is
    // null.
    if (!clip) return;
    for (AudioSource* source : AudioSource::All())
        if (source->clip == clip && source->isPlaying()) source->Stop();
}

void AudioMrg::MuteSound() {
    for (AudioSource* source : AudioSource::All()) source->mute = true;
}

void AudioMrg::UnMuteSound() {
    for (AudioSource* source : AudioSource::All()) source->mute = false;
}

void AudioMrg::StopAllSound() {
    // Stopping may change the list of sources; walk a copy.
    std::vector<AudioSource*> all = AudioSource::All();
    for (AudioSource* source : all) source->Stop();
}

void AudioMrg::ToggleSound(bool soundOn) {
    isSoundActive = soundOn;
    ApplyListenerVolume();
    engine::Prefs::SetInt(SoundPrefKey, soundOn ? 1 : 0);
}

void AudioMrg::ToggleVibrate(bool vibrateOn) {
    isVibrateActive = vibrateOn;
    engine::Prefs::SetInt(VibratePrefKey, vibrateOn ? 1 : 0);
}

void AudioMrg::PhoneShock() {
    if (isVibrateActive) Vorn::ToolManager::Instance()->ShockPhone();
}
