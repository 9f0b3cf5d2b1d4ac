#pragma once
// The walking base of the farmer and the workers: the visual that turns toward the way they
// go and whether they ride. Moving by stick comes with the actors.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class EntityController : public engine::Behaviour {
public:
    // The turning visual; its position is where the actor stands.
    engine::Ref<engine::Transform> VisualRoot;

protected:
    bool _canMove = true;
    bool _onBike = false;
    // Riding remembered across travel and mini-games.
    bool _wasOnBike = false;
};
