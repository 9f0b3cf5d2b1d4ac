#pragma once
// A sphere: centre in the object's space and a radius scaled by the largest axis of the
// object's scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    Vector3 Center;
    float Radius = 0.5f;

    void BuildShapes(std::vector<Shape>& out) const override;

protected:
    bool TakeShapeChange() override;

private:
    Vector3 _center;
    float _radius = -1;
};

}  // namespace engine
