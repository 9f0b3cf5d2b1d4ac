#pragma once
// Scalar helpers on 32-bit floats. Angles are in degrees unless a name says otherwise.
// Rounding to an integer goes half to even (2.5 -> 2, 3.5 -> 4); conversions to int saturate
// at the int range and read NaN as 0.
#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive float (a denormal).
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Tan(float r) { return std::tan(r); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int i) { return i < 0 ? -i : i; }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }

    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    // 0 for an empty list.
    static float Min(std::initializer_list<float> values);
    static int Min(std::initializer_list<int> values);
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Max(std::initializer_list<float> values);
    static int Max(std::initializer_list<int> values);

    // 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Half to even.
    static float Round(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    // Half to even: RoundToInt(2.5f) == 2, RoundToInt(-0.5f) == 0.
    static int RoundToInt(float f);

    static float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // t clamped to 0..1.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when a == b.
    static float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Like Lerp, but takes the short way round the circle (degrees).
    static float LerpAngle(float a, float b, float t);
    // Steps at most maxDelta towards target, landing exactly on it.
    static float MoveTowards(float current, float target, float maxDelta);
    // MoveTowards for angles in degrees, going the short way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // Critically damped approach to target, about smoothTime to get there; velocity is the
    // caller's state between frames. deltaTime is the frame's (0 or less leaves everything
    // as it is). Never overshoots the target.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // Hermite ease between from and to; t clamped to 0..1.
    static float SmoothStep(float from, float to, float t);
    // Shortest signed difference target - current, in -180..180.
    static float DeltaAngle(float current, float target);
    // t wrapped into 0..length.
    static float Repeat(float t, float length);
    // t bounced between 0 and length.
    static float PingPong(float t, float length);
    // Equal within a relative 1e-6 (or a few smallest floats near zero).
    static bool Approximately(float a, float b);

    // Classic gradient noise over the plane, in 0..1, the same for the same point on every run.
    // Whole-number points read 0.5.
    static float PerlinNoise(float x, float y);
    // Octaves of that noise along x around 0: amplitudes 1, 1/2, 1/4... at frequencies 1, 2, 4...
    static float FractalNoise(float x, float y, int octaves);
};

}  // namespace engine
