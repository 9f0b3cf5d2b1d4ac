/*
 * Makes one world box from each entry in Boxes, converts entries to and from JSON, and finds edits
 * by comparing the list with the copy taken at the last change.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

void to_json(Json& j, const ColliderBox& b) {
    j = Json::object();
    j["Center"] = b.Center;
    j["Size"] = b.Size;
    j["Rotation"] = b.Rotation;
}

void from_json(const Json& j, ColliderBox& b) {
    // Resetting first means a field that JsonRead leaves alone holds its default, not the earlier
    // value.
    b = ColliderBox{};
    JsonRead(j, "Center", b.Center, "ColliderBox");
    JsonRead(j, "Size", b.Size, "ColliderBox");
    JsonRead(j, "Rotation", b.Rotation, "ColliderBox");
}

void MeshCollider::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
    Boxes.push_back({center, size, rotation});
}

void MeshCollider::BuildShapes(std::vector<Shape>& out) const {
    const Matrix4x4& m = transform()->LocalToWorldMatrix();
    Quaternion rot = transform()->Rotation();
    for (const ColliderBox& b : Boxes) {
        // Scale is taken along the box's own axes (boxes turned under a non-uniform scale
        // would shear; that is not kept).
        Vector3 half;
        for (int i = 0; i < 3; ++i) {
            Vector3 axis = b.Rotation * (i == 0 ? Vector3::Right() : i == 1 ? Vector3::Up() : Vector3::Forward());
            // For example, a box 2 long in x, turned 90 degrees about y under scale (1, 1, 3),
            // lies along z and gets half[0] = 2 * 0.5 * 3 = 3.
            half[i] = std::fabs(b.Size[i]) * 0.5f * m.MultiplyVector(axis).Magnitude();
        }
        // The box's own turn applies first, then the object's.
        out.push_back(Shape::Box(m.MultiplyPoint3x4(b.Center), rot * b.Rotation, half));
    }
}

bool MeshCollider::TakeShapeChange() {
    // _taken makes the first call report a change even when Boxes is empty. A size difference also
    // skips the loop, which would otherwise index past the shorter list.
    bool changed = !_taken || Boxes.size() != _boxes.size();
    for (size_t i = 0; !changed && i < Boxes.size(); ++i) {
        const ColliderBox& a = Boxes[i];
        const ColliderBox& b = _boxes[i];
        changed = a.Center.x != b.Center.x || a.Center.y != b.Center.y || a.Center.z != b.Center.z ||
                  a.Size.x != b.Size.x || a.Size.y != b.Size.y || a.Size.z != b.Size.z ||
                  a.Rotation.x != b.Rotation.x || a.Rotation.y != b.Rotation.y || a.Rotation.z != b.Rotation.z ||
                  a.Rotation.w != b.Rotation.w;
    }
    if (changed) _boxes = Boxes;
    _taken = true;
    return changed;
}

}  // namespace engine
