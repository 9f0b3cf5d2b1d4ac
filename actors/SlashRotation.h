#pragma once
// A slash effect that swings the other way at each stroke. It sits beside the animator (whose
// strokes call it) and turns the slash system it names.
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

class SlashRotation : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    engine::Ref<engine::ParticleSystem> Sys;

    // Turned 180 degrees, then back, at each call; the effect plays.
    void ReverseSlashRotation();
    void OnAnimationEvent(const engine::AnimationEvent& e) override {
        if (e.functionName == "ReverseSlashRotation") ReverseSlashRotation();
    }

private:
    float _last = 1;
};
