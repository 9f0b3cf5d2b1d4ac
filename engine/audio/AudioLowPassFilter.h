#pragma once
// A low-pass filter on a sound source's object (filters that source) or on the listener's
// object (filters everything heard). Disabling the component turns it off.
#include "engine/scene/Component.h"

namespace engine {

class AudioLowPassFilter : public Behaviour {
public:
    float cutoffFrequency = 5000.0f;  // Hz
    float lowpassResonanceQ = 1.0f;
};

}  // namespace engine
