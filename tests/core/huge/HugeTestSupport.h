#pragma once
// Helpers shared by the big-number tests.
#include "core/HugeNumber.h"
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

inline constexpr std::uint64_t kMaxExp = std::numeric_limits<std::uint64_t>::max();

// A pair exactly as given, without normalising (as a save file may hold it).
inline HugeNumber Raw(double mantis, std::uint64_t exponent) {
    HugeNumber h;
    h.mantis = mantis;
    h.exponent = exponent;
    return h;
}

#define EXPECT_HUGE(actual, m, e)                      \
    do {                                               \
        const HugeNumber huge_ = (actual);             \
        EXPECT_DOUBLE_EQ(huge_.mantis, (m));           \
        EXPECT_EQ(huge_.exponent, std::uint64_t(e));   \
    } while (0)

inline bool IsNormalised(const HugeNumber& h) {
    const double a = std::fabs(h.mantis);
    return a < 1000.0 && (h.exponent == 0 || a >= 1.0);
}

// Makes a culture with the given decimal separator current for a scope.
class ScopedCulture {
public:
    explicit ScopedCulture(char decimalSeparator) : _saved(NumberFormat::Current()) {
        NumberFormat format;
        format.DecimalSeparator = decimalSeparator;
        NumberFormat::SetCurrent(format);
    }
    ~ScopedCulture() { NumberFormat::SetCurrent(_saved); }

private:
    NumberFormat _saved;
};
