#pragma once
// The seaplane at the end of each world's bridge: in reach it offers the journey, and its
// travel show flies the farmer (and the camera) away to the next world.
#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "world/IDetectable.h"

class Rotator;

class Hydravion : public engine::Behaviour, public IDetectable, public engine::IAnimationEventReceiver {
public:
    engine::Ref<Rotator> Helix;
    // The travel button's picture.
    std::shared_ptr<engine::Sprite> Sprite;
    float HelixSpeedTraveling = 30;
    float HelixSpeedIdle = 2;
    // Its state "Travel" calls EnableSkipButton and OnTravelComplete.
    engine::Ref<engine::Animator> Plane;
    std::vector<engine::Ref<engine::ParticleSystem>> TravelFXs;
    // What the camera rig rides on during the flight.
    engine::Ref<engine::Transform> CameraRoot;

    void Interact(engine::Ref<engine::GameObject> sender) override;
    void Travel();
    void EnableSkipButton();
    // The end of the flight: the next world loads behind the travel image. Both the skip
    // button and the animation end call it; only the first call of a flight counts.
    void OnTravelComplete();

    bool IsInteracting() const { return _isInteracting; }
    bool IsTravelling() const { return _travelling; }

    void OnAnimationEvent(const engine::AnimationEvent& e) override;
    void Start() override;
    void Update() override;

private:
    void Arrive();

    bool _isInteracting = false;
    float _lastTimeInteraction = 0;
    bool saveSeePets = true;
    bool _travelling = false;
};
