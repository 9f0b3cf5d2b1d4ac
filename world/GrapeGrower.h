#pragma once
// A vine: it faces its row (either way round) with a little play before it grows.
#include "world/Grower.h"

class GrapeGrower : public Grower {
public:
    float YRotation = 0;
    float MinMaxRange = 0;

    void Grow(bool instant) override;
};
