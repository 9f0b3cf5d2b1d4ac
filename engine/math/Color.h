#pragma once
// An RGBA colour of 32-bit floats, normally 0..1 (values above 1 are allowed for bright
// materials). `==` is approximate, like Vector4's.
#include "engine/math/Vector4.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    explicit constexpr operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // A warm yellow rather than pure (1, 1, 0), which reads poorly on light ground.
    static constexpr Color Yellow() { return {1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Grey() { return Gray(); }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Index 0..3 is r, g, b, a; any other index logs a warning and reads r.
    float& operator[](int i);
    float operator[](int i) const;

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    Color& operator+=(const Color& o) { *this = *this + o; return *this; }
    Color& operator-=(const Color& o) { *this = *this - o; return *this; }
    Color& operator*=(const Color& o) { *this = *this * o; return *this; }
    Color& operator*=(float s) { *this = *this * s; return *this; }
    Color& operator/=(float s) { *this = *this / s; return *this; }
    bool operator==(const Color& o) const { return Vector4(*this) == Vector4(o); }
    bool operator!=(const Color& o) const { return !(*this == o); }

    // The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // t clamped to 0..1.
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

    // Hue, saturation and value, each 0..1 (hue 0 is red, 1/3 green, 2/3 blue).
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Opaque; a hue outside 0..1 wraps round.
    static Color HSVToRGB(float h, float s, float v);
};

inline constexpr Color operator*(float s, const Color& c) { return c * s; }

}  // namespace engine
