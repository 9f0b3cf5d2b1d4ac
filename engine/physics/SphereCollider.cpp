/*
 * Turns the sphere's local centre and radius into one world-space shape, and reports edits to
 * either field by comparing them with the values kept from the previous check.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

void SphereCollider::BuildShapes(std::vector<Shape>& out) const {
    const Matrix4x4& m = transform()->LocalToWorldMatrix();
    float sx = m.MultiplyVector(Vector3::Right()).Magnitude();
    float sy = m.MultiplyVector(Vector3::Up()).Magnitude();
    float sz = m.MultiplyVector(Vector3::Forward()).Magnitude();
    // The radius counts by its magnitude: -0.5 under a scale of (1, 3, 2) gives 1.5.
    out.push_back(Shape::Sphere(m.MultiplyPoint3x4(Center), std::fabs(Radius) * std::max({sx, sy, sz})));
}

bool SphereCollider::TakeShapeChange() {
    bool changed = Center.x != _center.x || Center.y != _center.y || Center.z != _center.z || Radius != _radius;
    _center = Center;
    _radius = Radius;
    return changed;
}

}  // namespace engine
