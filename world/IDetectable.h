#pragma once
// Something the player's or a worker's detection volume touches: it receives Interact every
// physics step of the contact and works out the end of the contact itself.
#include "engine/scene/GameObject.h"

class IDetectable {
public:
    virtual ~IDetectable() = default;
    virtual void Interact(engine::Ref<engine::GameObject> sender) = 0;
};
