/*
 * Works out from the shared static settings how much colour fog leaves at a depth, and puts those
 * settings back to their defaults.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderSettings::FogFactor(float depth) {
    if (!Fog) return 1.0f;
    float f = 1.0f;
    switch (FogType) {
        case FogMode::Linear: {
            float span = FogEndDistance - FogStartDistance;
            // With start 100 and end 300, depth 150 gives 150 / 200 = 0.75. A span of zero or less
            // becomes a hard edge at the end distance instead of a division by zero.
            f = span > 0.0f ? (FogEndDistance - depth) / span : (depth < FogEndDistance ? 1.0f : 0.0f);
            break;
        }
        case FogMode::Exponential: f = std::exp(-FogDensity * depth); break;
        case FogMode::ExponentialSquared: {
            float d = FogDensity * depth;
            f = std::exp(-d * d);
            break;
        }
    }
    return std::clamp(f, 0.0f, 1.0f);
}

void RenderSettings::Reset() {
    // Repeats the header's initialisers, so change both together.
    Fog = false;
    FogType = FogMode::Linear;
    FogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    FogStartDistance = 0.0f;
    FogEndDistance = 300.0f;
    FogDensity = 0.01f;
    AmbientLight = Color(0.4f, 0.4f, 0.4f, 1.0f);
    ShadowDistance = 50.0f;
}

}  // namespace engine
