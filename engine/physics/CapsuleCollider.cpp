/*
 * Turns the fields and the transform into one world capsule, given as a segment and a radius, and
 * reports when the fields differ from those last recorded.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

void CapsuleCollider::BuildShapes(std::vector<Shape>& out) const {
    const Matrix4x4& m = transform()->LocalToWorldMatrix();
    // A direction outside 0 to 2 falls back to y.
    int dir = Direction >= 0 && Direction <= 2 ? Direction : 1;
    Vector3 axes[3] = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
    float scale[3];
    for (int i = 0; i < 3; ++i) scale[i] = m.MultiplyVector(axes[i]).Magnitude();
    // The larger of the two cross-axis scales sets the radius, as a capsule's section stays round.
    float radius = std::fabs(Radius) * std::max(scale[(dir + 1) % 3], scale[(dir + 2) % 3]);
    // Height 2 and radius 0.5 at scale 1 give 2 * 0.5 - 0.5 = 0.5 either side of the centre.
    float halfLine = std::max(std::fabs(Height) * scale[dir] * 0.5f - radius, 0.0f);
    Vector3 c = m.MultiplyPoint3x4(Center);
    Vector3 axis = m.MultiplyVector(axes[dir]).Normalized();
    out.push_back(Shape::Capsule(c - axis * halfLine, c + axis * halfLine, radius));
}

bool CapsuleCollider::TakeShapeChange() {
    bool changed = Center.x != _center.x || Center.y != _center.y || Center.z != _center.z || Radius != _radius ||
                   Height != _height || Direction != _direction;
    _center = Center;
    _radius = Radius;
    _height = Height;
    _direction = Direction;
    return changed;
}

}  // namespace engine
