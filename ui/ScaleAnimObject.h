#pragma once
// A pulse: while enabled, its object grows to a scale and back, for ever.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class ScaleAnimObject : public engine::Behaviour {
public:
    engine::Vector3 AnimScale{1.1f, 1.1f, 1.1f};
    float duration = 0.4f;

    void OnEnable() override;
    void OnDisable() override;
};
