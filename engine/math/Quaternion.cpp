/*
 * Builds rotations from Euler angles, an axis and angle, a viewing direction or a pair of vectors,
 * converts them back, blends between them and applies them to vectors. Degenerate input, such as a
 * zero axis, falls back to Identity or a simpler construction instead of dividing by zero.
 * Blending relies on q and -q being the same rotation: the sign that gives the shorter arc is
 * chosen before the weights apply, and the result is normalised. RotateTowards measures with
 * Angle, then passes a fraction of that angle to SlerpUnclamped.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// An angle in degrees wrapped into 0..360 (never 360 itself).
float Wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 until 360 is added to give 270. A tiny
    // negative such as -1e-6 rounds to exactly 360 in that addition, hence the final test.
    deg = std::fmod(deg, 360.0f);
    if (deg < 0.0f) deg += 360.0f;
    return deg >= 360.0f ? 0.0f : deg;
}

// The rotation whose basis columns are right, up and forward (an orthonormal set).
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // In each branch s is four times the component set to 0.25 * s: w when the trace is positive,
    // otherwise the one matching the largest diagonal term. This keeps the divisor well away from
    // 0; dividing by w in every case would break down near a half turn, where w approaches 0.
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx(std::sin(hx), 0.0f, 0.0f, std::cos(hx));
    Quaternion qy(0.0f, std::sin(hy), 0.0f, std::cos(hy));
    Quaternion qz(0.0f, 0.0f, std::sin(hz), std::cos(hz));
    return qy * qx * qz;
}

Vector3 Quaternion::EulerAngles() const {
    Quaternion q = Normalized();
    // The matrix terms that the Y * X * Z product exposes.
    float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    float m01 = 2.0f * (q.x * q.y - q.w * q.z);
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) < 0.99999f) {
        ex = std::asin(sinX);
        // Both arguments of each atan2 carry the factor cos(pitch), which is positive in this
        // branch and cancels out.
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep it all in yaw.
        ex = sinX > 0.0f ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        // Only yaw minus roll (looking down) or yaw plus roll (looking up) can be recovered:
        // Euler(90, 50, 20) comes back as (90, 30, 0).
        ey = sinX > 0.0f ? std::atan2(m01, m00) : std::atan2(-m01, m00);
        ez = 0.0f;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    float len = axis.Magnitude();
    if (len < 1e-12f) return Identity();
    Vector3 n = axis / len;
    float h = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    Quaternion q = Normalized();
    float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
    // w is the cosine of half the angle, so a negative w gives an angle above 180; the axis is not
    // flipped to shorten it.
    angleDeg = 2.0f * std::acos(w) * Mathf::Rad2Deg;
    float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
    if (s < 1e-6f) {
        angleDeg = 0.0f;
        axis = Vector3::Right();
    } else {
        axis = Vector3(q.x, q.y, q.z) / s;
    }
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) {
        Log::Warning("LookRotation: the viewing vector is zero");
        return Identity();
    }
    // The operand order here and for u matters: Up x Forward is Right and Forward x Right is Up.
    // Swapping one would mirror the basis, which no quaternion can represent.
    Vector3 r = Vector3::Cross(upwards, f);
    float rLen = r.Magnitude();
    // A zero upwards vector also ends up here, since its cross product has no length.
    if (rLen < 1e-6f) return FromToRotation(Vector3::Forward(), f);
    r = r / rLen;
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.Normalized();
    Vector3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return Identity();
    if (d <= -1.0f + 1e-6f) {
        // Opposite: any perpendicular axis will do; prefer one that keeps Up where it can.
        Vector3 axis = Vector3::Cross(Vector3::Up(), a);
        if (axis.SqrMagnitude() < 1e-12f) axis = Vector3::Cross(Vector3::Right(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and w is 1 + cos(angle), whose ratio is tan(angle /
    // 2), so normalising yields the half-angle form without trigonometry. At 90 degrees both are 1
    // and become 0.7071. At 180 degrees both vanish, which is why opposite vectors are handled
    // earlier.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).Normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion e = b;
    float d = Dot(a, b);
    if (d < 0.0f) {
        d = -d;
        e = {-b.x, -b.y, -b.z, -b.w};
    }
    float wa, wb;
    if (d > 0.9995f) {
        // Nearly the same: the straight line is as good and avoids dividing by sin(0).
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = std::acos(Mathf::Clamp(d, -1.0f, 1.0f));
        float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quaternion(a.x * wa + e.x * wb, a.y * wa + e.y * wb, a.z * wa + e.z * wb, a.w * wa + e.w * wb)
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float s = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Quaternion(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                      a.w + (s * b.w - a.w) * t)
        .Normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    if (maxDegreesDelta >= angle) return to;
    // With 90 degrees between the two and a limit of 30, t is 1/3. A negative limit gives a
    // negative t and turns away from `to`.
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    float n = Dot(q, q);
    if (n == 0.0f) return Identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // The absolute value measures the shorter arc, matching SlerpUnclamped. Rotations closer than
    // about 0.16 degrees report 0, so RotateTowards snaps to its target from there.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < 1e-12f) return Identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

// Expands q * v * Inverse(q) into two cross products; it needs a unit quaternion and does not
// normalise. For a 90 degree yaw on Forward, t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last
// term adds (0, 0, -1), leaving Right.
Vector3 Quaternion::operator*(const Vector3& v) const {
    Vector3 u(x, y, z);
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

bool Quaternion::Approximately(const Quaternion& a, const Quaternion& b, float tolerance) {
    auto close = [tolerance](const Quaternion& p, const Quaternion& q, float s) {
        return std::fabs(p.x - s * q.x) <= tolerance && std::fabs(p.y - s * q.y) <= tolerance &&
               std::fabs(p.z - s * q.z) <= tolerance && std::fabs(p.w - s * q.w) <= tolerance;
    };
    return close(a, b, 1.0f) || close(a, b, -1.0f);
}

}  // namespace engine
