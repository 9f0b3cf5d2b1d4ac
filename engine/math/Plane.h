#pragma once
// An infinite plane: the points p with Dot(normal, p) + distance == 0. The normal's side is
// the positive one.
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0.0f;

    constexpr Plane() = default;
    // Through inPoint, facing inNormal (normalised here).
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    // Facing inNormal (normalised here), distance along it from the origin's side.
    Plane(const Vector3& inNormal, float d);
    // Through three points; the normal faces the side from which a, b, c run clockwise.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    // Signed: positive on the normal's side.
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the normal's side.
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }
    // True when the ray meets the plane ahead of its origin; enter is the distance along the
    // ray (negative when the plane lies behind, 0 when the ray runs parallel to it).
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
