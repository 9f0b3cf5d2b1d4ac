#pragma once
// Scene-wide lighting and fog, and the shadow distance (kept as a setting: the low-poly look
// draws no shadows, but the game tweens the value).
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static inline bool Fog = false;
    static inline FogMode FogType = FogMode::Linear;
    static inline Color FogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
    static inline float FogStartDistance = 0.0f;  // linear fog, from the camera plane
    static inline float FogEndDistance = 300.0f;
    static inline float FogDensity = 0.01f;       // exponential fogs
    static inline Color AmbientLight = Color(0.4f, 0.4f, 0.4f, 1.0f);
    static inline float ShadowDistance = 50.0f;

    static float GetShadowDistance() { return ShadowDistance; }
    static void SetShadowDistance(float d) { ShadowDistance = d < 0.0f ? 0.0f : d; }
    // How much of an unfogged colour survives at `depth` from the camera plane (1 = no fog).
    static float FogFactor(float depth);
    static void Reset();  // the defaults above (tests, scene restart)
};

}  // namespace engine
