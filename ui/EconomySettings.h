#pragma once
// A price curve: a base price grown by a multiplier per upgrade up to a number of upgrades, plus
// an offset per section.
#include "core/HugeNumber.h"

class EconomySettings {
public:
    float basePrice = 0;
    float multiplier = 0;
    float baseOffset = 0;
    int nbUpgrades = 0;

    HugeNumber GetPrice(int level, int section) const;
};
