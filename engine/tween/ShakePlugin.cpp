/*
 * Builds the random offsets a shake travels through and reads them back by time. MakeShakePoints
 * fills a list that begins and ends at zero, and ShakeAt interpolates linearly along it, so the
 * value leaves its start and returns there. The random state lives in the caller's seed, so
 * further calls with it continue one sequence.
 */
#include "engine/tween/ShakePlugin.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace tween_detail {

namespace {
float Next01(std::uint32_t& s) {
    // xorshift32: cheap and good enough for a wobble.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // The top 24 bits fit a float exactly, and dividing by 2^24 keeps the result below 1.
    return static_cast<float>(s >> 8) / 16777216.0f;
}

Vector3 RandomDirection(std::uint32_t& s) {
    float z = Next01(s) * 2.0f - 1.0f;
    float a = Next01(s) * 6.28318530718f;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

std::uint32_t NextShakeSeed() {
    static std::uint32_t counter = 0x9E3779B9u;
    counter += 0x6D2B79F5u;
    // Xorshift maps zero to zero, so a zero seed would never change.
    return counter == 0 ? 1u : counter;
}

// Keeps a direction to the axes that shake, so a flat shake uses its whole strength.
Vector3 OnShakingAxes(const Vector3& dir, const Vector3& mask) {
    Vector3 d = Vector3::Scale(dir, mask).Normalized();
    if (d.SqrMagnitude() > 0.0f) return d;
    for (int i = 0; i < 3; ++i)
        if (mask[i] != 0.0f) {
            Vector3 axis;
            axis[i] = 1.0f;
            return axis;
        }
    return Vector3::Zero();
}

void MakeShakePoints(std::vector<Vector3>& points, const Vector3& strength, int count, float randomness,
                     bool fadeOut, std::uint32_t& seed) {
    if (count < 1) count = 1;
    points.assign(static_cast<size_t>(count) + 2, Vector3::Zero());
    const Vector3 mask(strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f,
                       strength.z != 0.0f ? 1.0f : 0.0f);
    Vector3 dir = OnShakingAxes(RandomDirection(seed), mask);
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            float angle = (Next01(seed) * 2.0f - 1.0f) * randomness;
            // Negating dir sends the next offset to the opposite side before the random turn.
            dir = OnShakingAxes(Quaternion::AngleAxis(angle, RandomDirection(seed)) * -dir, mask);
        }
        float fade = fadeOut ? static_cast<float>(count - k) / static_cast<float>(count) : 1.0f;
        points[static_cast<size_t>(k) + 1] = Vector3::Scale(dir, strength) * fade;
    }
}

Vector3 ShakeAt(const std::vector<Vector3>& points, float t) {
    if (points.size() < 2) return Vector3::Zero();
    float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
    // Capping i keeps i + 1 in range at t = 1: 12 points give x = 11, i = 10 and f = 1.
    size_t i = std::min(static_cast<size_t>(x), points.size() - 2);
    float f = x - static_cast<float>(i);
    return points[i] + (points[i + 1] - points[i]) * f;
}

}  // namespace tween_detail

}  // namespace engine
