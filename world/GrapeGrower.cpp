/*
 * Turns a vine along its row before the common growth: YRotation 90 with MinMaxRange 5 gives 85 to
 * 95 or 265 to 275 degrees.
 */
#include "world/GrapeGrower.h"

#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

void GrapeGrower::Grow(bool instant) {
    const float yaw = YRotation + (engine::Random::Value() > 0.5f ? 180.0f : 0.0f) +
                      engine::Random::Range(-MinMaxRange, MinMaxRange);
    transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
    Grower::Grow(instant);
}
