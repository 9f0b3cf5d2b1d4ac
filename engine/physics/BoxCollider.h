#pragma once
// A box turned with its object: centre and full size in the object's space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 Center;
    Vector3 Size = Vector3::One();

    void BuildShapes(std::vector<Shape>& out) const override;

protected:
    bool TakeShapeChange() override;

private:
    Vector3 _center;
    Vector3 _size = Vector3(-1, -1, -1);
};

}  // namespace engine
