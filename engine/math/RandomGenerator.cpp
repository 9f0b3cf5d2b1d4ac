/*
 * Turns a four-word xorshift state into integers, floats, points and rotations. Each draw goes
 * through NextUInt, which advances the state, so adding or removing a draw shifts the results that
 * follow it for the same seed.
 */
#include "engine/math/RandomGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

void RandomGenerator::InitState(int seed) {
    // Spread the seed over the four words; the +1 keeps the state from ever being all zero.
    _s[0] = static_cast<std::uint32_t>(seed);
    for (int i = 1; i < 4; ++i) _s[i] = _s[i - 1] * 1812433253u + 1u;
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint32_t t = _s[0] ^ (_s[0] << 11);
    _s[0] = _s[1];
    _s[1] = _s[2];
    _s[2] = _s[3];
    _s[3] = _s[3] ^ (_s[3] >> 19) ^ t ^ (t >> 8);
    return _s[3];
}

// The mask keeps 23 bits, whose largest value is 8388607, so the scale maps it to 1.
float RandomGenerator::Value() { return static_cast<float>(NextUInt() & 0x7FFFFFu) * (1.0f / 8388607.0f); }

int RandomGenerator::Range(int min, int maxExclusive) {
    if (min == maxExclusive) return min;
    // 64-bit arithmetic keeps the span from overflowing for distant bounds. Range(5, 2) has span
    // -3 and subtracts 0..2 from 5, giving 3..5. Equal bounds return without advancing the state.
    std::int64_t span = static_cast<std::int64_t>(maxExclusive) - min;
    std::uint32_t r = NextUInt();
    if (span > 0) return static_cast<int>(min + static_cast<std::int64_t>(r % static_cast<std::uint64_t>(span)));
    return static_cast<int>(min - static_cast<std::int64_t>(r % static_cast<std::uint64_t>(-span)));
}

float RandomGenerator::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

Vector2 RandomGenerator::InsideUnitCircle() {
    // Points in the square's corners are rejected to keep the spread uniform, so the number of
    // draws varies from call to call.
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomGenerator::OnUnitSphere() {
    // Uniform height and longitude give a uniform spread over the sphere.
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Quaternion RandomGenerator::Rotation() {
    // Shoemake's method: three uniform numbers to a uniform unit quaternion.
    float u1 = Value(), u2 = Range(0.0f, 2.0f * Mathf::PI), u3 = Range(0.0f, 2.0f * Mathf::PI);
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).Normalized();
}

}  // namespace engine
