/*
 * Derives a single world box from the fields and the transform, and detects field edits against
 * the values recorded at the previous check.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

void BoxCollider::BuildShapes(std::vector<Shape>& out) const {
    const Matrix4x4& m = transform()->LocalToWorldMatrix();
    // The length of each transformed unit axis is the scale along it, which the rotation does not
    // affect.
    Vector3 scale(m.MultiplyVector(Vector3::Right()).Magnitude(), m.MultiplyVector(Vector3::Up()).Magnitude(),
                  m.MultiplyVector(Vector3::Forward()).Magnitude());
    Vector3 half(std::fabs(Size.x) * 0.5f, std::fabs(Size.y) * 0.5f, std::fabs(Size.z) * 0.5f);
    out.push_back(Shape::Box(m.MultiplyPoint3x4(Center), transform()->Rotation(), Vector3::Scale(half, scale)));
}

bool BoxCollider::TakeShapeChange() {
    bool changed = Center.x != _center.x || Center.y != _center.y || Center.z != _center.z || Size.x != _size.x ||
                   Size.y != _size.y || Size.z != _size.z;
    // Recorded on every call, so one edit is reported once.
    _center = Center;
    _size = Size;
    return changed;
}

}  // namespace engine
