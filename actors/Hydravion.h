#pragma once
// The seaplane that carries the farmer to the next world. So far the player only needs to
// recognise it in reach; the flight comes with the vehicles.
#include "engine/scene/Component.h"
#include "world/IDetectable.h"

class Hydravion : public engine::Behaviour, public IDetectable {
public:
    void Interact(engine::Ref<engine::GameObject>) override {}
};
