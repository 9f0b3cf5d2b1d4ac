/*
 * Picks a random lean and final size before the base growth starts.
 */
#include "world/PumpkinGrower.h"

#include <cmath>
#include "engine/math/Random.h"
#include "world/PineappleGrower.h"

void PumpkinGrower::Grow(bool instant) {
    PineappleGrower::Tilt(*transform(), RandomRotMultiplier);
    const float u = engine::Random::Range(0.0f, 1.0f);
    // A power above 1 favours the small end: at 1.5, a draw of 0.25 becomes 0.125.
    EndScale = engine::Vector3::Lerp(MinEndScale, MaxEndScale, std::pow(u, ScalePower));
    Grower::Grow(instant);
}
