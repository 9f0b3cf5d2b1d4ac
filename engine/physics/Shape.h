#pragma once
// World-space collision shapes and the exact geometric tests the queries and the rigid bodies
// are built on. Two kinds cover every collider: a capsule (a segment swept by a radius; a
// sphere is a capsule whose ends meet) and an oriented box.
#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Shape {
    enum class Kind : std::uint8_t { Capsule, Box };
    Kind kind = Kind::Capsule;
    // Capsule: the segment a-b and the radius.
    Vector3 a;
    Vector3 b;
    float radius = 0.0f;
    // Box: centre, three unit axes and half-sizes along them.
    Vector3 center;
    Vector3 axis[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    Vector3 half;

    static Shape Sphere(const Vector3& c, float r);
    static Shape Capsule(const Vector3& a, const Vector3& b, float r);
    static Shape Box(const Vector3& c, const Quaternion& rotation, const Vector3& halfExtents);

    // The axis-aligned box around the shape.
    Bounds Aabb() const;
    // Half of the thinnest dimension: how far the shape may move in one go without passing
    // through a thin wall.
    float Thickness() const;
    void Translate(const Vector3& d);
};

// Pushes the first shape out of the second: move it by normal * depth.
struct ShapeContact {
    Vector3 normal;
    float depth = 0.0f;
};

struct ShapeHit {
    float distance = 0.0f;
    Vector3 point;
    Vector3 normal;
};

namespace shape {

// Distance from a point to the shape's surface; 0 inside.
float PointDistance(const Shape& s, const Vector3& p);
// The point itself when inside, else the nearest point of the surface.
Vector3 ClosestPoint(const Shape& s, const Vector3& p);
// Distance from the segment p-q (a point when they meet) to the shape; 0 when they touch.
float SegmentDistance(const Shape& s, const Vector3& p, const Vector3& q);
// Touching counts as overlapping.
bool Overlaps(const Shape& s, const Shape& other);
// True when the shapes interpenetrate; the contact then moves `s` out of `other`.
bool Penetration(const Shape& s, const Shape& other, ShapeContact& out);
// First entry of a ray (unit direction) into the shape within maxDistance. A ray that starts
// inside the shape does not hit it.
bool Raycast(const Shape& s, const Vector3& origin, const Vector3& dir, float maxDistance, ShapeHit& hit);
// A sphere of `radius` swept along a unit direction. When the sphere already touches the shape
// at the start and moves into it, the hit is at distance 0 with the separating normal; when
// it moves away from it, there is no hit. The hit point lies on the shape.
bool SphereCast(const Shape& s, const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                ShapeHit& hit);

// Closest points between two segments; s and t are the parameters along each.
float SegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, float& s, float& t,
                     Vector3& c1, Vector3& c2);
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p, float* t = nullptr);

}  // namespace shape

}  // namespace engine
