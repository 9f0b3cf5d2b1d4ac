#pragma once
// The base of a sway rig: leans its pivot away from whatever stays in its trigger and springs
// it back when that leaves. A growing plant does not sway.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class Grower;

class CropMover : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> VisualRoot;
    float mult = 100;

protected:
    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    engine::Ref<Grower> _grower;
    float _oldIntensity = 0;
};
