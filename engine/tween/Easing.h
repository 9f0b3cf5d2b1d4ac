#pragma once
// Evaluation and names of the easing curves.
#include <span>
#include <string_view>

#include "engine/tween/Ease.h"

namespace engine {

class Easing {
public:
    static constexpr float DefaultOvershoot = 1.70158f;

    // Eased progress for t in 0..1: exactly 0 at t <= 0 and exactly 1 at t >= 1. The Back
    // eases take `overshootOrAmplitude` as their overshoot, the Elastic ones as their amplitude
    // with `period` (0 picks the usual period); the Flash eases take it as the number of flashes.
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude = DefaultOvershoot, float period = 0.0f);

    static const char* Name(Ease ease);
    // Exact, case-sensitive name ("InOutQuad").
    static bool TryParse(std::string_view name, Ease& ease);
    // Every ease in ascending value order, Unset first.
    static std::span<const Ease> All();
};

}  // namespace engine
