#pragma once
// On a skin, beside its animator: while the watering motion pours, the can's drops keep
// falling straight down however the arm swings.
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class WateringCan : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    bool IsPlayerWaterring = false;
    engine::Ref<engine::Transform> Droplet;
    engine::Ref<engine::ParticleSystem> Sys;

    void Active();
    void Desactive();
    void OnAnimationEvent(const engine::AnimationEvent& e) override {
        if (e.functionName == "Active") Active();
        else if (e.functionName == "Desactive") Desactive();
    }

protected:
    void Update() override;
};
