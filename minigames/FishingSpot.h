#pragma once
// A fishing place at a bridge between two water parcels. So far the player only needs to
// recognise one in reach and know whether a school waits there; schools and the fishing game
// come with the mini-games.
#include "engine/scene/Component.h"
#include "world/IDetectable.h"

class FishingSpot : public engine::Behaviour, public IDetectable {
public:
    // A school waits at the spot; none is spawned yet.
    bool IsReady() const { return false; }
    void Interact(engine::Ref<engine::GameObject>) override {}
};
