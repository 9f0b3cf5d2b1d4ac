/*
 * Computes a price from an upgrade level and a section.
 */
#include "ui/EconomySettings.h"

#include <algorithm>
#include <cmath>

HugeNumber EconomySettings::GetPrice(int level, int section) const {
    // With base 10, multiplier 2 and nbUpgrades 3, level 5 counts as 3 and gives 80; a baseOffset
    // of 100 in section 2 adds 200.
    const double grown = static_cast<double>(basePrice) *
                         std::pow(static_cast<double>(multiplier), static_cast<double>(std::min(nbUpgrades, level)));
    return HugeNumber(static_cast<double>(baseOffset) * section) + HugeNumber(grown);
}
