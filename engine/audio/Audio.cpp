/*
 * Joins one mixer, one replaceable back end and the frame loop. Install opens the output and hooks
 * Tick and Sync into the frame; Tick advances the back end, and Sync carries the listener's filter
 * and the sources' settings to the mixer. The mixer outlives back ends, so a swap leaves it in
 * place.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/log/Log.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
struct AudioState {
    // Never destroyed: sources that die during static destruction still reach the mixer.
    SoftwareMixer mixer;
    std::unique_ptr<AudioBackend> backend;
    bool hooked = false;
};
AudioState& S() {
    static auto* s = new AudioState();
    return *s;
}
}  // namespace

SoftwareMixer& Audio::Mixer() { return S().mixer; }
AudioBackend* Audio::Backend() { return S().backend.get(); }

AudioBackend& Audio::Install(std::unique_ptr<AudioBackend> backend) {
    auto& s = S();
    // The hooks look up the current back end on each call, so one registration serves later swaps
    // too.
    if (!s.hooked) {
        s.hooked = true;
        Loop::AddHook(FrameStage::Input, [] { Tick(Time::UnscaledDeltaTime()); }, -100, "audio.tick");
        Loop::AddHook(FrameStage::EndOfFrame, [] { Sync(); }, 0, "audio.sync");
    }
    // The old back end closes before the new one opens, as both take their sound from the same
    // mixer.
    if (s.backend) s.backend->Close();
    s.backend.reset();
    if (backend && !backend->Open(s.mixer)) {
        Log::Warningf("Audio back end '{}' did not open; playing silently", backend->Name());
        backend.reset();
    }
    if (!backend) {
        backend = std::make_unique<NullAudioBackend>();
        backend->Open(s.mixer);
    }
    s.backend = std::move(backend);
    return *s.backend;
}

NullAudioBackend& Audio::InstallNull() {
    // The cast holds even if opening fails, since the replacement made by Install is of the same
    // type.
    return static_cast<NullAudioBackend&>(Install(std::make_unique<NullAudioBackend>()));
}

void Audio::Tick(double unscaledSeconds) {
    auto& s = S();
    if (s.backend) s.backend->Tick(unscaledSeconds);
    s.mixer.Collect();
}

void Audio::Sync() {
    // These values stay when there is no active listener or enabled filter; Reset sets the same
    // ones.
    float cutoff = 0.0f, q = 1.0f;
    if (AudioListener* listener = AudioListener::Active())
        if (auto* filter = listener->GetComponent<AudioLowPassFilter>(); filter && filter->isActiveAndEnabled()) {
            cutoff = filter->cutoffFrequency;
            q = filter->lowpassResonanceQ;
        }
    S().mixer.SetMasterLowPass(cutoff, q);
    for (AudioSource* source : AudioSource::All()) source->SyncVoices();
}

void Audio::Shutdown() {
    // Output is closed before the mixer's sounds are stopped. The hooks remain, and Tick copes
    // with the missing back end.
    auto& s = S();
    if (s.backend) s.backend->Close();
    s.backend.reset();
    s.mixer.StopAll();
}

void Audio::Reset() {
    auto& m = S().mixer;
    m.StopAll();
    m.SetMasterVolume(1.0f);
    m.SetListenerPaused(false);
    m.SetMasterLowPass(0.0f, 1.0f);
}

}  // namespace engine
