#pragma once
// Enables a component a random while after its object is enabled (real time), so that many
// copies do not start together; disabling the object disables it again.
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class DelayEnable : public engine::Behaviour {
public:
    engine::Ref<engine::Behaviour> Behaviour;
    float MinDelayBeforeEnable = 1;
    float MaxDelayBeforeEnable = 2;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Tween _pending;
};
