#pragma once
// A crop or prop model that sways away from whatever walks through it once its parcel is
// unlocked: its parcel builds the sway rig once.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class StuffMover : public engine::Behaviour {
public:
    float mult = 50;
    // Puts the model under a pivot on a base with a trigger copied from the model's capsule;
    // answers the base (none without a capsule on the model).
    engine::Transform* Init();
};
