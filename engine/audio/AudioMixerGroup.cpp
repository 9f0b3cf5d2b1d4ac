/*
 * Decibels are turned into a linear factor once, when the volume is set, so Gain just multiplies
 * stored factors up the parent chain.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent,
                                 std::weak_ptr<AudioMixer> mixer)
    : _name(std::move(name)), _parent(std::move(parent)), _mixer(std::move(mixer)) {}

float AudioMixerGroup::DecibelsToGain(float db) {
    if (!(db > MinDecibels)) return 0.0f;  // the floor is silence, not a very quiet sound
    // 0 dB gives 1, -20 dB gives 0.1 and the 20 dB ceiling gives 10.
    return std::pow(10.0f, std::min(db, MaxDecibels) / 20.0f);
}

void AudioMixerGroup::SetVolumeDecibels(float db) {
    if (std::isnan(db)) db = MinDecibels;
    _decibels.store(db, std::memory_order_relaxed);
    _gain.store(DecibelsToGain(std::clamp(db, MinDecibels, MaxDecibels)), std::memory_order_relaxed);
}

float AudioMixerGroup::Gain() const {
    // A group at -20 dB under a parent at -20 dB yields 0.1 × 0.1 = 0.01; one silent ancestor
    // makes it 0.
    float g = 1.0f;
    for (const AudioMixerGroup* group = this; group; group = group->_parent.get())
        g *= group->_gain.load(std::memory_order_relaxed);
    return g;
}

}  // namespace engine
