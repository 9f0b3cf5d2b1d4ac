/*
 * Implements the rounding, stepping, angle, easing and noise helpers. The functions build on each
 * other: integer conversions end in one saturating cast, angle functions wrap through Repeat, and
 * FractalNoise sums PerlinNoise. Nothing is kept between calls; SmoothDamp's velocity belongs to
 * the caller, who must pass the same variable each frame.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Saturating float-to-int; NaN reads 0.
int ToIntSaturated(float f) {
    if (std::isnan(f)) return 0;
    // Casting a float outside the int range is undefined, so the limits are tested first. The
    // constant itself rounds to 2147483648 as a float, hence >= rather than >.
    if (f >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(f);
}

}  // namespace

float Mathf::Min(std::initializer_list<float> values) {
    // An empty list has no first element to read.
    if (values.size() == 0) return 0.0f;
    float r = *values.begin();
    for (float v : values) r = v < r ? v : r;
    return r;
}

int Mathf::Min(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    return std::min(values);
}

float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float r = *values.begin();
    for (float v : values) r = v > r ? v : r;
    return r;
}

int Mathf::Max(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    return std::max(values);
}

// Explicit rather than std::nearbyint so the result does not depend on the FPU rounding mode.
float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    float floor = std::floor(f);
    float diff = f - floor;
    if (diff < 0.5f) return floor;
    if (diff > 0.5f) return floor + 1.0f;
    // An exact half goes to the even neighbour: 2.5 has floor 2 and stays, 3.5 has floor 3 and
    // becomes 4, -2.5 has floor -3 and becomes -2.
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

int Mathf::FloorToInt(float f) { return ToIntSaturated(std::floor(f)); }
int Mathf::CeilToInt(float f) { return ToIntSaturated(std::ceil(f)); }
int Mathf::RoundToInt(float f) { return ToIntSaturated(Round(f)); }

float Mathf::LerpAngle(float a, float b, float t) {
    // From 350 to 10, -340 wraps to 20, so halfway is 360. The result is not wrapped back into
    // 0..360.
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning target itself avoids stepping past it and leaves no rounding residue.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is current + delta, not target, so the step goes the short way: 350 towards 10 by 5
    // aims at 370 and gives 355.
    return MoveTowards(current, current + delta, maxDelta);
}

// A critically damped spring, integrated with a cubic approximation of exp(-omega * dt)
// (the usual game-programming form: stable for any frame length).
float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // A paused frame moves nothing (and must not divide by the zero step).
    if (!(deltaTime > 0.0f)) return current;
    // Keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by shortening the distance the spring sees; goal moves with it. With maxSpeed 5
    // and smoothTime 1, a gap of 10 is treated as 5.
    change = Clamp(change, -maxChange, maxChange);
    float goal = current - change;

    // From 0 to 10 at rest, with smoothTime 1, deltaTime 0.5 and no speed limit: omega is 2, exp
    // about 0.368, temp -10, velocity about 7.37 and output about 2.63. temp must be taken before
    // velocity is overwritten.
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = goal + (change + temp) * exp;

    // Landed past the target: stop on it.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t^2 - 2t^3 is flat at both ends: 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Turns the long way round into a negative short one: 10 to 350 gives 340, then -20. Exact
    // opposites give +180.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// floor rather than truncation brings negatives up: -340 over 360 gives 20. The clamp catches
// rounding just outside the range, so the result may equal length. length must be positive.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // For t 7 and length 5 the doubled period leaves 7, and 5 - |7 - 5| gives 3.
    return length - Abs(t - length);
}

bool Mathf::Approximately(float a, float b) {
    // The Epsilon term matters at zero: without it, 0 against 0 would test 0 < 0 and fail.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

namespace {

// Ken Perlin's reference permutation.
constexpr std::uint8_t kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask lets callers pass sums of a table value and a coordinate, which can reach 511.
int Perm(int i) { return kPerm[i & 255]; }

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a visible crease.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// One of eight unit-ish gradients, dotted with the offset.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    // Infinity and NaN have no cell, and casting them to int would be undefined.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = std::floor(x);
    float fy = std::floor(y);
    // The lattice repeats every 256 cells; fmod of a whole float is exact at any size.
    int xi = static_cast<int>(std::fmod(fx, 256.0f)) & 255;
    // fmod keeps the sign, and the mask makes it a valid index: -3 becomes 253.
    int yi = static_cast<int>(std::fmod(fy, 256.0f)) & 255;
    // From here x and y are offsets within the cell, so the cell indices must already be taken.
    x -= fx;
    y -= fy;
    float u = Fade(x);
    float v = Fade(y);
    // Hashes the four corners; the first letter is the x side, the second the y side.
    int aa = Perm(Perm(xi) + yi);
    int ab = Perm(Perm(xi) + yi + 1);
    int ba = Perm(Perm(xi + 1) + yi);
    int bb = Perm(Perm(xi + 1) + yi + 1);
    // Blends along x on both edges, then along y. On a whole-number point only the aa corner
    // counts and its offset is zero, so n is 0.
    float n = LerpUnclamped(LerpUnclamped(Grad(aa, x, y), Grad(ba, x - 1.0f, y), u),
                            LerpUnclamped(Grad(ab, x, y - 1.0f), Grad(bb, x - 1.0f, y - 1.0f), u), v);
    // The diagonal gradients reach about +-1; map to 0..1.
    return Clamp01(0.5f * (n + 1.0f));
}

float Mathf::FractalNoise(float x, float y, int octaves) {
    float sum = 0;
    float amplitude = 1;
    float frequency = 1;
    for (int k = 0; k < octaves; ++k) {
        // Only x is scaled, so y acts as a fixed row that picks the curve. Subtracting 0.5 centres
        // each octave; two octaves stay within +-0.75.
        sum += amplitude * (PerlinNoise(frequency * x, y) - 0.5f);
        amplitude *= 0.5f;
        frequency *= 2;
    }
    return sum;
}

}  // namespace engine
