/*
 * Ties the names used in scene data to the members of the three sound components, each on top of
 * Behaviour's own registration. The clip and mixer group fields are shared pointers, which the
 * codecs in AudioFieldCodecs.h translate to and from resource paths.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioFieldCodecs.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void RegisterAudioTypes() {
    Reflect<AudioSource>("Engine.AudioSource")
        .Base<Behaviour>()
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("outputAudioMixerGroup", &AudioSource::outputAudioMixerGroup);
    // No fields are listed because listener volume and pause live in the mixer, not in the
    // component.
    Reflect<AudioListener>("Engine.AudioListener").Base<Behaviour>();
    Reflect<AudioLowPassFilter>("Engine.AudioLowPassFilter")
        .Base<Behaviour>()
        .Field("cutoffFrequency", &AudioLowPassFilter::cutoffFrequency)
        .Field("lowpassResonanceQ", &AudioLowPassFilter::lowpassResonanceQ);
}

}  // namespace engine
