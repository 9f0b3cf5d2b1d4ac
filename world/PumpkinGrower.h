#pragma once
// A pumpkin: tilted like a pineapple and of a random size, small ones commoner.
#include "world/Grower.h"

class PumpkinGrower : public Grower {
public:
    float RandomRotMultiplier = 5;
    float ScalePower = 1.5f;
    engine::Vector3 MinEndScale = engine::Vector3::One();
    engine::Vector3 MaxEndScale = engine::Vector3::One();

    void Grow(bool instant) override;
};
