#pragma once
// A shake (engine-internal): the value jumps between `vibrato` random offsets of up to
// `strength` (per axis) and comes back to where it started. Each offset points roughly away
// from the last, turned by up to `randomness` degrees; with fadeOut the offsets shrink to
// nothing by the end. Every loop shakes anew. Rotations turn by the offsets (degrees).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/PunchPlugin.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {

namespace tween_detail {
// The shake's offsets: zero, `count` random ones, zero.
void MakeShakePoints(std::vector<Vector3>& points, const Vector3& strength, int count, float randomness,
                     bool fadeOut, std::uint32_t& seed);
Vector3 ShakeAt(const std::vector<Vector3>& points, float t);
std::uint32_t NextShakeSeed();
}  // namespace tween_detail

template <typename T>
class ShakePlugin final : public TweenPlugin {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90.0f;
    bool fadeOut = true;
    T start{};

    void Startup(TweenCore&) override {
        start = getter ? getter() : T{};
        _seed = tween_detail::NextShakeSeed();
        tween_detail::MakeShakePoints(_points, strength, vibrato, randomness, fadeOut, _seed);
    }

    bool Apply(TweenCore&, float t, int) override {
        if (!setter) return true;
        if (t <= 0.0f || t >= 1.0f) setter(start);
        else setter(tween_detail::Offset(start, tween_detail::ShakeAt(_points, t)));
        return true;
    }

    void OnLoopStart(TweenCore&, int) override {
        tween_detail::MakeShakePoints(_points, strength, vibrato, randomness, fadeOut, _seed);
    }

    void Release() override {
        getter = nullptr;
        setter = nullptr;
        PluginPool<ShakePlugin<T>>::Give(this);
    }

private:
    std::vector<Vector3> _points;
    std::uint32_t _seed = 1;
};

}  // namespace engine
