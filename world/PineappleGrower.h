#pragma once
// A pineapple: a small random tilt before it grows.
#include "world/Grower.h"

class PineappleGrower : public Grower {
public:
    float RandomRotMultiplier = 5;

    void Grow(bool instant) override;
    // The tilt: up to RandomRotMultiplier degrees about x and z.
    static void Tilt(engine::Transform& t, float multiplier);
};
