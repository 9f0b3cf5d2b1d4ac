/*
 * Checks the helpers that number texts rest on: rounding halves to even, writing and reading
 * doubles, reading unsigned integers, and flooring to a number of decimals. Writing and reading
 * are tied together by a random round trip that demands the identical double. The decimal
 * separator belongs to the format object, while the integer, whole-digit and floor helpers are
 * called without one.
 */
#include "HugeTestSupport.h"

#include "core/Rounding.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    // 0.49999999999999994 is the largest double below one half; adding 0.5 and flooring would
    // wrongly give 1. 4503599627370495.5 lies just under 2^52, from where doubles have no
    // fractions.
    const std::vector<std::pair<double, double>> cases = {
        {0.5, 0},  {1.5, 2},    {2.5, 2},   {3.5, 4},     {-0.5, 0},    {-1.5, -2}, {-2.5, -2},
        {2.4, 2},  {2.6, 3},    {-2.6, -3}, {7, 7},       {0.49999999999999994, 0},
        {4503599627370495.5, 4503599627370496}, {1e300, 1e300},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(RoundHalfToEven(value), expected) << value;
    }
    // NaN is not equal to itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::nan(""))));
    EXPECT_EQ(RoundHalfToEven(INFINITY), INFINITY);
}

TEST(NumberFormat, GeneralForm) {
    const NumberFormat& f = NumberFormat::Invariant();
    // The text has as few digits as still read back to the same double. Plain digits are used from
    // 0.0001 up to below 1e15, and the exponent form outside that range, with at least two
    // exponent digits.
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "0"},
        {7, "7"},
        {1.5, "1.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0.0000123, "1.23E-05"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1234567890123456, "1.234567890123456E+15"},
        {1e300, "1E+300"},
        {5e-324, "5E-324"},
        {999.9999999999999, "999.9999999999999"},
        {100, "100"},
        {NAN, "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(f.General(value), text);
    }
    NumberFormat comma;
    comma.DecimalSeparator = ',';
    EXPECT_EQ(comma.General(1.5), "1,5");
    EXPECT_EQ(comma.General(1.5e-7), "1,5E-07");
    EXPECT_EQ(comma.General(1500), "1500");
}

TEST(NumberFormat, GeneralFormReadsBackExactly) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1000.0, 1000.0);
    // The low end reaches below the smallest normal double, about 2.2e-308, where fewer digits are
    // left to read back.
    std::uniform_int_distribution<int> scale(-320, 300);
    const NumberFormat& f = NumberFormat::Invariant();
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, scale(random));
        if (!std::isfinite(value)) {
            continue;
        }
        const std::optional<double> back = f.ParseDouble(f.General(value));
        ASSERT_TRUE(back.has_value()) << f.General(value);
        ASSERT_EQ(*back, value) << f.General(value);
    }
}

TEST(NumberFormat, ParseDouble) {
    const NumberFormat& f = NumberFormat::Invariant();
    EXPECT_EQ(f.ParseDouble("1.5"), 1.5);
    // Outer spaces, a plus sign and a missing digit on one side of the point are accepted.
    // Not-a-number words and values beyond a double are refused, as is anything left over after
    // the number.
    EXPECT_EQ(f.ParseDouble("  +2.5e3 "), 2500.0);
    EXPECT_EQ(f.ParseDouble("-.5"), -0.5);
    EXPECT_EQ(f.ParseDouble("7."), 7.0);
    EXPECT_EQ(f.ParseDouble("1E-05"), 1e-5);
    for (const char* bad : {"", " ", ".", "-", "1,5", "1.2.3", "1e", "1e+", "nan", "inf", "1e400", "--1", "1 2"}) {
        EXPECT_FALSE(f.ParseDouble(bad).has_value()) << bad;
    }
    NumberFormat comma;
    comma.DecimalSeparator = ',';
    EXPECT_EQ(comma.ParseDouble("1,5"), 1.5);
    EXPECT_FALSE(comma.ParseDouble("1.5").has_value());
}

TEST(NumberFormat, ParseUInt64) {
    EXPECT_EQ(NumberFormat::ParseUInt64("0"), 0u);
    EXPECT_EQ(NumberFormat::ParseUInt64(" +42 "), 42u);
    // The largest 64-bit value is read; one more is refused below and does not wrap to 0.
    EXPECT_EQ(NumberFormat::ParseUInt64("18446744073709551615"), kMaxExp);
    for (const char* bad : {"", "-1", "18446744073709551616", "1.0", "1e3", "x", "4 2"}) {
        EXPECT_FALSE(NumberFormat::ParseUInt64(bad).has_value()) << bad;
    }
}

TEST(NumberFormat, WholeDigits) {
    EXPECT_EQ(NumberFormat::WholeDigits(0), "0");
    EXPECT_EQ(NumberFormat::WholeDigits(-0.0), "0");
    EXPECT_EQ(NumberFormat::WholeDigits(1500000), "1500000");
    EXPECT_EQ(NumberFormat::WholeDigits(-999), "-999");
    // From here the exponent form would normally take over; whole digits are written in full, even
    // above the 64-bit range.
    EXPECT_EQ(NumberFormat::WholeDigits(1e18), "1000000000000000000");
    EXPECT_EQ(NumberFormat::WholeDigits(1.5e20), "150000000000000000000");
}

TEST(NumberFormat, FloorToDecimals) {
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // Negative amounts floor away from zero, so -0.001 at two decimals is -0.01. Negative decimals
    // cut in front of the point: 123.456 at -1 is 120.
    const std::vector<Case> cases = {
        {1.13, 2, 1.13},  // floor(1.13 * 100) / 100 would give 1.12
        {0.29, 2, 0.29},
        {7.256, 2, 7.25},
        {1.999, 1, 1.9},
        {1.2, 1, 1.2},
        {7.9, 0, 7},
        {-1.25, 1, -1.3},
        {-1.2, 1, -1.2},
        {-0.001, 2, -0.01},
        {0.004, 2, 0},
        {123.456, -1, 120},
        {5, 30, 5},
        {999.9999999999999, 1, 999.9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberFormat::FloorToDecimals(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
    }
    // The exact floor would be minus 10^100000, which no double holds; the result still has to be
    // finite.
    EXPECT_TRUE(std::isfinite(NumberFormat::FloorToDecimals(-5, -100000)));
    EXPECT_EQ(NumberFormat::FloorToDecimals(3.25, 100000), 3.25);
}
