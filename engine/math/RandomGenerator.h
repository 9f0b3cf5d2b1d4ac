#pragma once
// A seedable pseudo-random generator (xorshift128): the same seed gives the same sequence on
// every machine. Components that need their own sequence keep an instance; everything else
// uses the shared one behind Random.
#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(int seed = 0) { InitState(seed); }

    void InitState(int seed);

    std::uint32_t NextUInt();
    // 0..1, both ends included.
    float Value();
    // min..maxExclusive - 1; min when the two are equal. With max below min the range runs
    // the other way: max + 1..min.
    int Range(int min, int maxExclusive);
    // min..maxInclusive.
    float Range(float min, float maxInclusive);
    // Uniform over the unit disc / ball (length <= 1), and on the unit sphere (length 1).
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    // A uniformly distributed rotation.
    Quaternion Rotation();

private:
    std::uint32_t _s[4] = {0, 0, 0, 0};
};

}  // namespace engine
