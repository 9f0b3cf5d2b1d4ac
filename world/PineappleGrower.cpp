/*
 * Gives the plant a random lean, then hands over to the base growth.
 */
#include "world/PineappleGrower.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

void PineappleGrower::Tilt(engine::Transform& t, float multiplier) {
    const float a = engine::Random::Range(-1.0f, 1.0f);
    const float b = engine::Random::Range(-1.0f, 1.0f);
    // With a multiplier of 5, a draw of 0.4 tilts by 2 degrees.
    t.SetLocalRotation(engine::Quaternion::Euler(a * multiplier, 0, b * multiplier));
}

void PineappleGrower::Grow(bool instant) {
    Tilt(*transform(), RandomRotMultiplier);
    Grower::Grow(instant);
}
