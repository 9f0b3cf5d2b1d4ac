#pragma once
// A punch (engine-internal): the value is knocked by `punch` and springs back to where it
// started, swinging `vibrato` times, the swings past the start scaled by `elasticity`, each
// smaller than the last. Positions and scales add the offset; rotations turn by it (degrees).
#include <cmath>
#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {

namespace tween_detail {
inline Vector3 Offset(const Vector3& start, const Vector3& offset) { return start + offset; }
inline Quaternion Offset(const Quaternion& start, const Vector3& euler) { return start * Quaternion::Euler(euler); }

// The punch's share (-1..1) at progress t: half waves of a sine, the first outwards.
inline float PunchShape(float t, int vibrato, float elasticity) {
    int halfWaves = (vibrato < 0 ? 0 : vibrato) + 1;
    float x = t * static_cast<float>(halfWaves);
    int wave = static_cast<int>(std::floor(x));
    if (wave >= halfWaves) return 0.0f;
    float amplitude = 1.0f - static_cast<float>(wave) / static_cast<float>(halfWaves);
    if (wave % 2 == 1) amplitude *= elasticity < 0 ? 0.0f : (elasticity > 1 ? 1.0f : elasticity);
    return amplitude * std::sin(3.14159265358979f * x);
}
}  // namespace tween_detail

template <typename T>
class PunchPlugin final : public TweenPlugin {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    Vector3 punch;
    int vibrato = 10;
    float elasticity = 1.0f;
    T start{};

    void Startup(TweenCore&) override { start = getter ? getter() : T{}; }

    bool Apply(TweenCore&, float t, int) override {
        if (!setter) return true;
        // An overshooting ease runs the punch past its end, where it has come back already.
        if (t <= 0.0f || t >= 1.0f) setter(start);
        else setter(tween_detail::Offset(start, punch * tween_detail::PunchShape(t, vibrato, elasticity)));
        return true;
    }

    void Release() override {
        getter = nullptr;
        setter = nullptr;
        PluginPool<PunchPlugin<T>>::Give(this);
    }
};

}  // namespace engine
