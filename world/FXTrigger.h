#pragma once
// On a skin: the seeding motion's clip event puffs the seeds of whoever wears the skin.
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/scene/Component.h"

class HumanController;

class FXTrigger : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    // The human wearing the skin, set when it puts the skin on.
    engine::Ref<HumanController> Controller;

    // The first particle system of the wearer's seeding effect plays.
    void TriggerFX();
    void OnAnimationEvent(const engine::AnimationEvent& e) override {
        if (e.functionName == "TriggerFX") TriggerFX();
    }
};
