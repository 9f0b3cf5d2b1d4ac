/*
 * Holds the one shared generator, built and seeded on first use.
 */
#include "engine/math/Random.h"

#include <random>

namespace engine {

RandomGenerator& Random::Default() {
    static RandomGenerator instance(static_cast<int>(std::random_device{}()));
    return instance;
}

}  // namespace engine
