#pragma once
// A crop or prop model that sways once its parcel is unlocked. The sway rig comes with the
// actors; parcels initialise it when they set up or unlock.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class StuffMover : public engine::Behaviour {
public:
    float mult = 50;
    // Builds the sway rig and answers its root; none until the rig exists.
    engine::Transform* Init() { return nullptr; }
};
