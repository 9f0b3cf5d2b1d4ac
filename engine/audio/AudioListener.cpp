#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

namespace {
std::vector<AudioListener*>& Listeners() {
    static auto* v = new std::vector<AudioListener*>();
    return *v;
}
}  // namespace

AudioListener::AudioListener() { Listeners().push_back(this); }
AudioListener::~AudioListener() {
    auto& v = Listeners();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

float AudioListener::Volume() { return Audio::Mixer().MasterVolume(); }
void AudioListener::SetVolume(float volume) { Audio::Mixer().SetMasterVolume(volume); }
bool AudioListener::IsPaused() { return Audio::Mixer().ListenerPaused(); }
void AudioListener::SetPause(bool paused) { Audio::Mixer().SetListenerPaused(paused); }

AudioListener* AudioListener::Active() {
    for (AudioListener* l : Listeners())
        if (l->isActiveAndEnabled() && !l->IsDestroying()) return l;
    return nullptr;
}

}  // namespace engine
