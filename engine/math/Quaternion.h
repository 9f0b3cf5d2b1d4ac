#pragma once
// A rotation as a unit quaternion (x, y, z, w).
//
// Axes are left-handed (Y up, X right, Z forward); a positive angle about an axis turns
// clockwise seen from the axis' tip looking back at the origin: Euler(0, 90, 0) * Forward ==
// Right (yaw right) and Euler(90, 0, 0) * Forward == Down (pitch down).
// Euler angles are in degrees and apply Z first, then X, then Y (roll, pitch, yaw), so
// Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
// `a * b` rotates by b first, then by a. `==` holds when the two rotations are the same
// to within a dot product of 1 - 1e-6.
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Degrees, applied Z, then X, then Y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Each angle in 0..360 (pitch near +-90 puts all the turn in yaw and leaves roll 0).
    Vector3 EulerAngles() const;

    // angleDeg about axis (normalised here; a zero axis gives Identity).
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // The rotation whose angle and axis these are (angle 0..360, axis unit length; Right for Identity).
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
    // Turns Forward to `forward` and Up as near to `upwards` as it can go. A zero forward logs a
    // warning and gives Identity; a forward parallel to upwards keeps the shortest turn from Forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::Up());
    // The shortest rotation that turns `from` to `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Spherical, along the shorter arc; t clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Component-wise along the shorter arc, then normalised; t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns at most maxDegreesDelta from `from` towards `to`; lands exactly on `to`.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    static Quaternion Inverse(const Quaternion& q);
    Quaternion Inverse() const { return Inverse(*this); }
    // Degrees between two rotations, 0..180.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Unit length; Identity for a zero quaternion.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion Normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    void Set(float nx, float ny, float nz, float nw) { x = nx; y = ny; z = nz; w = nw; }

    constexpr Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Quaternion& operator*=(const Quaternion& o) { *this = *this * o; return *this; }
    // Rotates a point or direction.
    Vector3 operator*(const Vector3& v) const;
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
    // Component-wise within tolerance, counting q and -q as the same rotation.
    static bool Approximately(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f);
};

}  // namespace engine
