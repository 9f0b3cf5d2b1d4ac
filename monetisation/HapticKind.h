#pragma once
#include <cstdint>

// The feedback kinds the game asks for; each plays one vibration effect.
enum class HapticKind : std::int32_t {
    SelectionChange = 0,
    ImpactLight = 1,
    ImpactMedium = 2,
    ImpactHeavy = 3,
    Success = 4,
    Warning = 5,
    Failure = 6,
    None = 7,
};
