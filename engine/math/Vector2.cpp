/*
 * Implements the Vector2 operations that need branches, square roots or trigonometry. Near-zero
 * lengths are caught before dividing in Normalized and Angle, while SmoothDamp borrows the Vector3
 * version.
 */
#include "engine/math/Vector2.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

float& Vector2::operator[](int i) {
    switch (i) {
        case 0: return x;
        case 1: return y;
        // A write through a bad index lands in x.
        default: Log::Warningf("Vector2 index {} out of range", i); return x;
    }
}

float Vector2::operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

Vector2 Vector2::Normalized() const {
    float mag = Magnitude();
    return mag > 1e-5f ? *this / mag : Zero();
}

Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 to = target - current;
    float sqDist = to.SqrMagnitude();
    // Squaring loses the sign, so a negative delta is excluded here and moves away from the target
    // instead. From (0, 0) to (3, 4) with delta 2, 25 exceeds 4 and the step is (1.2, 1.6).
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The 2-D cross product is positive when `to` lies counter-clockwise from `from`, with X right
    // and Y up.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = v.SqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector2 Vector2::Reflect(const Vector2& direction, const Vector2& normal) {
    // Expects a unit normal: (1, -1) against (0, 1) gives (1, 1).
    return normal * (-2.0f * Dot(normal, direction)) + direction;
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    Vector3 v(velocity);
    Vector3 r = Vector3::SmoothDamp(Vector3(current), Vector3(target), v, smoothTime, maxSpeed, deltaTime);
    // The updated velocity must reach the caller, who passes it in again on the next step.
    velocity = Vector2(v);
    return Vector2(r);
}

}  // namespace engine
