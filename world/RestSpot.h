#pragma once
// A place to rest, with the animation to play there.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class RestSpot : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Spot;
    std::string AnimName;
    bool Occupied = false;
};
