#pragma once
// A farm animal (or hive) on a parcel. So far it has what parcels and the world controller
// ask of it: its product and unlock rank, its set-up, and whether its product is ready.
// Production, wandering and mini-games come with the actors.
#include <memory>

#include "engine/scene/Component.h"
#include "world/CropData.h"

class AnimalController : public engine::Behaviour {
public:
    // The produce; none for passing-by animals.
    std::shared_ptr<CropData> Loot;
    int UnlockOrder = 0;

    // Its parcel was set up as unlocked (at load: fromInit).
    void Init(bool fromInit) {}
    // Nothing is produced yet, so nothing is ready.
    bool ReadyToCollect() const { return false; }
};
