#pragma once
// Turns its object about the screen's axis in world space, whatever its parents do.
#include "engine/scene/Component.h"

class LoadingSpinner : public engine::Behaviour {
public:
    float RotSpeed = 2;  // degrees per second

    void Update() override;
};
