#pragma once
// A capsule along one of the object's axes (Direction 0 = x, 1 = y, 2 = z). Height is the whole
// length, caps included; a height below twice the radius gives a sphere.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    Vector3 Center;
    float Radius = 0.5f;
    float Height = 2.0f;
    int Direction = 1;

    void BuildShapes(std::vector<Shape>& out) const override;

protected:
    bool TakeShapeChange() override;

private:
    Vector3 _center;
    float _radius = -1, _height = -1;
    int _direction = -1;
};

}  // namespace engine
