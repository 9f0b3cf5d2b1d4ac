/*
 * Holds four floats by value and does component-wise arithmetic on them, with short operations
 * inline and the longer ones in the source file. Lengths, dot products and comparisons include w,
 * so two values with the same x, y and z but different w are different. Normalized, Lerp and the
 * compound assignments are built on the plain operators, so a change to those reaches them too.
 */
#pragma once
// A 4-D vector of 32-bit floats: homogeneous points, matrix rows and columns, shader values.
// `==` is approximate (squared distance below 1e-10), as for Vector3.
#include <cmath>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // w defaults to 0, which suits a direction; a homogeneous point that a translation should move
    // needs 1.
    constexpr Vector4(float x_, float y_, float z_, float w_ = 0.0f) : x(x_), y(y_), z(z_), w(w_) {}
    explicit constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}
    explicit constexpr Vector4(const Vector2& v, float z_ = 0.0f, float w_ = 0.0f) : x(v.x), y(v.y), z(z_), w(w_) {}

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Drop the trailing components.
    constexpr Vector3 XYZ() const { return {x, y, z}; }
    // x and y are returned as they are, with no division by w.
    constexpr Vector2 XY() const { return {x, y}; }

    // Index 0..3 is x, y, z, w; any other index logs a warning and reads x.
    float& operator[](int i);
    float operator[](int i) const;

    float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or zero when the vector is too short to have a direction.
    Vector4 Normalized() const;
    void Normalize() { *this = Normalized(); }
    void Set(float nx, float ny, float nz, float nw) { x = nx; y = ny; z = nz; w = nw; }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(const Vector4& o) const { return {x * o.x, y * o.y, z * o.z, w * o.w}; }
    // Divisors are not checked: a zero component gives infinity or NaN in that component.
    constexpr Vector4 operator/(const Vector4& o) const { return {x / o.x, y / o.y, z / o.z, w / o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    // The whole result is computed before it is stored, so the right-hand side may be the same
    // object, as in v += v.
    Vector4& operator+=(const Vector4& o) { *this = *this + o; return *this; }
    Vector4& operator-=(const Vector4& o) { *this = *this - o; return *this; }
    Vector4& operator*=(const Vector4& o) { *this = *this * o; return *this; }
    Vector4& operator/=(const Vector4& o) { *this = *this / o; return *this; }
    Vector4& operator*=(float s) { *this = *this * s; return *this; }
    Vector4& operator/=(float s) { *this = *this / s; return *this; }
    // Closeness does not chain: a may equal b and b equal c while a and c differ, so this cannot
    // back a hash key. A NaN component makes it false.
    bool operator==(const Vector4& o) const { return (*this - o).SqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector4& o) const { return !(*this == o); }

    static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).Magnitude(); }
    static Vector4 Normalize(const Vector4& v) { return v.Normalized(); }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) { return a * b; }
    static Vector4 Min(const Vector4& a, const Vector4& b);
    static Vector4 Max(const Vector4& a, const Vector4& b);
    // t clamped to 0..1.
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);
    // Values of t outside 0..1 extrapolate: from 2 to 4 with t = 1.5 gives 2 + 2 * 1.5 = 5.
    static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    static Vector4 Project(const Vector4& v, const Vector4& onNormal);
    // The limit is inclusive, so a tolerance of 0 still accepts identical values; `==` excludes
    // its limit.
    static bool Approximately(const Vector4& a, const Vector4& b, float tolerance = 1e-5f) {
        return (a - b).SqrMagnitude() <= tolerance * tolerance;
    }
};

inline constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }

}  // namespace engine
