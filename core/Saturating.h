#pragma once
// Counters kept in 32-bit integers (diamonds, the piggy bank, crop counts, stocks) stop at the
// ends of their range rather than wrapping round.
#include <algorithm>
#include <cstdint>
#include <limits>

inline int SaturatingAdd(int a, std::int64_t b) {
    // Any int plus any int fits in 64 bits; a wider b is clamped first.
    constexpr std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(static_cast<std::int64_t>(a) + std::clamp(b, 2 * lo, 2 * hi), lo, hi));
}
