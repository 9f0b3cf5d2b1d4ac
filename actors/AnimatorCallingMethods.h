#pragma once
// On every skin: takes the animation events of the skin's clips, plays the farmer's work and
// vehicle sounds, and hands named calls to the actor wearing the skin.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/scene/Component.h"

class HumanController;

class AnimatorCallingMethods : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    // The human wearing the skin, set when it puts the skin on.
    engine::Ref<HumanController> Target;
    // Only the player's skin makes sounds.
    bool isPlayer = false;
    engine::Ref<engine::Animator> animator;

    // Calls the actor's action of that name; the actions animation data may name are listed
    // here, and any other name is refused with a warning.
    void CallFunction(const std::string& animEvent);
    void OnHarvest();
    void OnSeed();
    void OnWater();
    void OnWaterEnd();
    void OnTuoLaJi();
    void OnTuoLaJiEnd();
    void OnMoto();
    void OnMotoEnd();

    void OnAnimationEvent(const engine::AnimationEvent& e) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    static void Loop(std::string_view clip);
    static void Stop(std::string_view clip);
};
