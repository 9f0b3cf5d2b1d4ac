#pragma once
// An inclusive integer range (crop amounts).
#include <cstdint>

#include "engine/json/Json.h"
#include "engine/math/Random.h"

struct Range {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    Range() = default;
    Range(std::int32_t min, std::int32_t max) : Min(min), Max(max) {}
    // Uniform from Min to Max, both included.
    std::int32_t GetRandom() const {
        if (Max <= Min) return Min;
        // A Max at the top of the range cannot be passed as an exclusive end: it is left out.
        return engine::Random::Range(Min, Max == INT32_MAX ? Max : Max + 1);
    }
    float GetAverage() const { return (static_cast<float>(Min) + static_cast<float>(Max)) * 0.5f; }
};

inline void to_json(engine::Json& j, const Range& r) { j = engine::Json{{"Min", r.Min}, {"Max", r.Max}}; }
inline void from_json(const engine::Json& j, Range& r) {
    engine::JsonRead(j, "Min", r.Min, "Range");
    engine::JsonRead(j, "Max", r.Max, "Range");
}
