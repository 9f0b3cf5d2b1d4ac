#pragma once
// The human working a crop cell (the player or a worker), as the cells see it. The actors
// implement it on the object that touches the cells.
#include "engine/scene/Transform.h"

class IFieldActor {
public:
    virtual ~IFieldActor() = default;
    virtual bool IsPlayer() const = 0;
    virtual bool IsWorker() const = 0;
    // A worker's harvest goes to its purse; the pick-ups fly to its collect point.
    virtual void IncreasePurseQuantity(int amount) = 0;
    virtual void OnDropAddedToPurse() = 0;
    virtual engine::Transform* CollectRoot() const = 0;
};
