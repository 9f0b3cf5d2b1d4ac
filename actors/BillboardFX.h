#pragma once
// An effect that keeps its authored orientation relative to the view.
#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

class BillboardFX : public engine::Behaviour {
public:
    engine::Quaternion originalRotation = engine::Quaternion::Identity();

protected:
    void Start() override;
    void Update() override;
};
