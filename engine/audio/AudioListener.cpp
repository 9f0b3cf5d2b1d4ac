/*
 * Each listener is in a live-object list from construction to destruction, which lets Active
 * search them. Volume and pause pass straight to the shared mixer, so no listener holds them.
 */
#include "engine/audio/AudioListener.h"

#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/LiveObjects.h"

namespace engine {

AudioListener::AudioListener() { LiveObjects<AudioListener>::Add(this); }
AudioListener::~AudioListener() { LiveObjects<AudioListener>::Remove(this); }

float AudioListener::Volume() { return Audio::Mixer().MasterVolume(); }
void AudioListener::SetVolume(float volume) { Audio::Mixer().SetMasterVolume(volume); }
bool AudioListener::IsPaused() { return Audio::Mixer().ListenerPaused(); }
void AudioListener::SetPause(bool paused) { Audio::Mixer().SetListenerPaused(paused); }

AudioListener* AudioListener::Active() {
    // A disabled or dying listener is passed over for the next in list order.
    for (AudioListener* l : LiveObjects<AudioListener>::All())
        if (l->isActiveAndEnabled() && !l->IsDestroying()) return l;
    return nullptr;
}

}  // namespace engine
