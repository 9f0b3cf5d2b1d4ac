/*
 * Computes the operations on three floats that are too long for the header. Results come back as
 * new values, apart from the non-const index operator, which hands out a reference, and
 * SmoothDamp, which carries its state between calls in the velocity the caller keeps. Divisions by
 * a length are guarded, so a zero vector gives a defined result instead of NaN.
 */
#include "engine/math/Vector3.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

float& Vector3::operator[](int i) {
    switch (i) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: Log::Warningf("Vector3 index {} out of range", i); return x;
    }
}

float Vector3::operator[](int i) const { return const_cast<Vector3&>(*this)[i]; }

Vector3 Vector3::Normalized() const {
    float mag = Magnitude();
    return mag > 1e-5f ? *this / mag : Zero();
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqDist = to.SqrMagnitude();
    // The sign test matters because squaring hides it: a negative step moves away from target, so
    // from x = 0 towards 10 with -2 gives -2.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos returns NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // Right to Forward about Up: the cross product is (0, -1, 0), its dot with Up is -1, so the
    // result is -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float sq = v.SqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return Zero();
    // Dividing by the squared length spares onNormal from being unit length: (3, 4, 0) on (2, 0,
    // 0) gives 6 / 4 * (2, 0, 0) = (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(const Vector3& direction, const Vector3& normal) {
    // The normal must be unit length: (1, -1, 0) off (0, 1, 0) gives (0, 2, 0) + (1, -1, 0) = (1,
    // 1, 0).
    return normal * (-2.0f * Dot(normal, direction)) + direction;
}

// Same spring as Mathf::SmoothDamp, on the whole vector: the speed limit applies to the
// length of the step and the overshoot test to the direction of travel.
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x, the decay over this step.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = ClampMagnitude(change, maxChange);
    Vector3 goal = current - change;

    Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vector3 output = goal + (change + temp) * exp;

    // Landed past the target: stop on it.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        output = originalTo;
        velocity = Zero();
    }
    return output;
}

}  // namespace engine
