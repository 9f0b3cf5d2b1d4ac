#pragma once
// A static mesh stood in for by boxes (fences, walls, ground plates): each box has a centre,
// a full size and a turn in the object's space. Each box is its own entry in the broad phase,
// so a long fence costs only where it is near.
#include <vector>

#include "engine/json/MathJson.h"
#include "engine/physics/Collider.h"

namespace engine {

struct ColliderBox {
    Vector3 Center;
    Vector3 Size = Vector3::One();
    Quaternion Rotation = Quaternion::Identity();
};

void to_json(Json& j, const ColliderBox& b);
void from_json(const Json& j, ColliderBox& b);

class MeshCollider : public Collider {
public:
    std::vector<ColliderBox> Boxes;

    void AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation = Quaternion::Identity());
    void Clear() { Boxes.clear(); }

    void BuildShapes(std::vector<Shape>& out) const override;

protected:
    bool TakeShapeChange() override;

private:
    std::vector<ColliderBox> _boxes;
    bool _taken = false;
};

}  // namespace engine
