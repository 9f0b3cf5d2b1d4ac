#pragma once
// The engine-wide random generator. It starts from a seed drawn once per process; tests and
// reproducible runs call InitState first.
#include "engine/math/RandomGenerator.h"

namespace engine {

class Random {
public:
    static RandomGenerator& Default();

    static void InitState(int seed) { Default().InitState(seed); }
    static float Value() { return Default().Value(); }
    static int Range(int min, int maxExclusive) { return Default().Range(min, maxExclusive); }
    static float Range(float min, float maxInclusive) { return Default().Range(min, maxInclusive); }
    static Vector2 InsideUnitCircle() { return Default().InsideUnitCircle(); }
    static Vector3 InsideUnitSphere() { return Default().InsideUnitSphere(); }
    static Vector3 OnUnitSphere() { return Default().OnUnitSphere(); }
    static Quaternion Rotation() { return Default().Rotation(); }
};

}  // namespace engine
