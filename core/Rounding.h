#pragma once
// The game's one rounding rule for amounts: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4),
// written out so it does not depend on the floating-point rounding mode.
#include <cmath>

inline double RoundHalfToEven(double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    const double below = std::floor(value);
    const double fraction = value - below;  // exact: the fractional part of a double is a double
    if (fraction > 0.5) {
        return below + 1.0;
    }
    if (fraction < 0.5) {
        return below;
    }
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}
