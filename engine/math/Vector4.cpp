/*
 * Implements the longer four-component operations, with w treated like the other three in lengths,
 * dot products and steps.
 */
#include "engine/math/Vector4.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

float& Vector4::operator[](int i) {
    switch (i) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: Log::Warningf("Vector4 index {} out of range", i); return x;
    }
}

float Vector4::operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

Vector4 Vector4::Normalized() const {
    float mag = Magnitude();
    // A NaN length fails this comparison too, so it also yields Zero.
    return mag > 1e-5f ? *this / mag : Zero();
}

Vector4 Vector4::Min(const Vector4& a, const Vector4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}
Vector4 Vector4::Max(const Vector4& a, const Vector4& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 to = target - current;
    float sqDist = to.SqrMagnitude();
    // Returning early on zero distance avoids 0 / 0 below; a negative step skips the distance test
    // and moves away from target.
    if (sqDist == 0.0f || (maxDistanceDelta >= 0.0f && sqDist <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + to / std::sqrt(sqDist) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& v, const Vector4& onNormal) {
    float sq = Dot(onNormal, onNormal);
    if (sq < Mathf::Epsilon) return Zero();
    // onNormal may have any length above the cutoff: (0, 0, 0, 6) on (0, 0, 0, 2) gives 12 / 4 * 2
    // = 6 in w.
    return onNormal * (Dot(v, onNormal) / sq);
}

}  // namespace engine
