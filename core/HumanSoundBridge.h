#pragma once
// On the animated skin object: hands its clip events to the sound component beside it.
#include "core/HumanSoundController.h"
#include "engine/animation/IAnimationEventReceiver.h"

class HumanSoundBridge : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    void Start() override;
    void OnAnimationEvent(const engine::AnimationEvent& e) override;

    void PlayFootStep();
    void PlaySwing();
    void PlayStartFishing();

private:
    engine::Ref<HumanSoundController> _humanSoundController;
};
