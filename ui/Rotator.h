#pragma once
// Turns a transform about an axis of its own at a steady speed (the seaplane's propeller).
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class Rotator : public engine::Behaviour {
public:
    float Speed = 5;
    engine::Vector3 Axis;
    engine::Ref<engine::Transform> Base;

    void Update() override;
};
