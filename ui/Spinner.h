#pragma once
// Turns its object about its local z at a steady speed (a loading wheel, a sparkle).
#include "engine/scene/Component.h"

class Spinner : public engine::Behaviour {
public:
    float RotationSpeed = 45;  // degrees per second, clockwise

    void Update() override;
};
