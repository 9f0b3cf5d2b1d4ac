/*
 * Checks an amount stored as a double mantissa times 1000 to the power of an unsigned 64-bit
 * exponent, from creation through arithmetic, comparison and rounding to its texts. Most tests are
 * tables: a row holds the input and the expected result, and a loop runs it under SCOPED_TRACE so
 * that a failure names its row. EXPECT_HUGE allows the mantissa a few units in the last place but
 * wants the exact exponent, while EXPECT_EQ on two amounts goes through the type's own exact
 * equality. Texts follow the current culture, which one test swaps for its own duration.
 */
#include "HugeTestSupport.h"

#include "engine/log/Log.h"

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

// A normalised mantissa is below 1000 in size and, unless the exponent is 0, at least 1. So 1e18
// is divided by 1000 six times and becomes 1 with exponent 6, while 0.002 with exponent 3 is
// multiplied once and becomes 2 with exponent 2.
TEST(HugeNumber, NormalisesOnCreation) {
    struct Case {
        double mantis;
        std::uint64_t exponent;
        double m;
        std::uint64_t e;
    };
    const std::vector<Case> cases = {
        {1500, 0, 1.5, 1},
        {0.25, 0, 0.25, 0},
        {0, 4, 0, 0},
        {-0.0, 0, 0, 0},
        {0.5, 1, 500, 0},
        {0.0001, 1, 0.1, 0},  // stops at exponent 0 with a fraction
        {0.002, 3, 2, 2},
        {-1500, 0, -1.5, 1},
        {1e18, 0, 1, 6},
        {999.999, 0, 999.999, 0},
        {1000, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mantis << "#" << c.exponent);
        EXPECT_HUGE(HugeNumber(c.mantis, c.exponent), c.m, c.e);
        // Set on an existing object has to end in the same pair as the constructor.
        HugeNumber set;
        set.Set(c.mantis, c.exponent);
        EXPECT_HUGE(set, c.m, c.e);
    }
    // -0.0 compares equal to 0.0, so the table cannot see a leftover sign; the sign bit is read
    // directly.
    EXPECT_FALSE(std::signbit(HugeNumber(-0.0).mantis));
    EXPECT_HUGE(HugeNumber(1500.0), 1.5, 1);
}

TEST(HugeNumber, NonFiniteAndExtremePairsNormaliseWithoutLooping) {
    // The largest amount is itself a normalised pair, which lets the saturation checks compare
    // results with it directly.
    const HugeNumber largest = HugeNumber::Largest();
    EXPECT_TRUE(IsNormalised(largest));
    EXPECT_EQ(largest.exponent, kMaxExp);
    EXPECT_LT(largest.mantis, 1000.0);
    EXPECT_HUGE(HugeNumber::Largest(true), -largest.mantis, kMaxExp);

    // NaN becomes plain zero whatever the exponent, and an infinity becomes the largest amount of
    // its own sign.
    EXPECT_HUGE(HugeNumber(std::nan("")), 0, 0);
    EXPECT_HUGE(HugeNumber(std::nan(""), 7), 0, 0);
    EXPECT_EQ(HugeNumber(INFINITY), largest);
    EXPECT_EQ(HugeNumber(-INFINITY), HugeNumber::Largest(true));
    // A zero or tiny mantissa with a huge exponent must not step down once per factor of 1000.
    EXPECT_HUGE(HugeNumber(0.0, kMaxExp), 0, 0);
    // 1e-320 takes 107 factors of 1000 to climb to 10, so the exponent ends 107 below the top,
    // inside the 120 allowed here.
    const HugeNumber tiny(1e-320, kMaxExp);
    EXPECT_TRUE(IsNormalised(tiny));
    EXPECT_GT(tiny.exponent, kMaxExp - 120);
    // Growing past the largest exponent saturates instead of wrapping to 0.
    EXPECT_EQ(HugeNumber(5000.0, kMaxExp), largest);
    // 1e300 would need to move 100 powers into the exponent but only 3 are left, so the result
    // saturates and keeps its sign.
    EXPECT_EQ(HugeNumber(-1e300, kMaxExp - 3), HugeNumber::Largest(true));
}

TEST(HugeNumber, Arithmetic) {
    using Op = std::function<HugeNumber(const HugeNumber&, const HugeNumber&)>;
    const Op add = [](const HugeNumber& a, const HugeNumber& b) { return a + b; };
    const Op sub = [](const HugeNumber& a, const HugeNumber& b) { return a - b; };
    const Op mul = [](const HugeNumber& a, const HugeNumber& b) { return a * b; };
    const Op div = [](const HugeNumber& a, const HugeNumber& b) { return a / b; };
    struct Case {
        const char* name;
        Op op;
        HugeNumber a;
        HugeNumber b;
        double m;
        std::uint64_t e;
    };
    // Results are normalised again after each operation. (1,2) - (1,0) is 1,000,000 - 1 = 999,999,
    // which is 999.999 with exponent 1. (5,1) / (2,2) is 5,000 / 2,000,000 = 0.0025, which stays a
    // fraction because the exponent cannot go below 0. The row with 2^-20 uses a mantissa that a
    // double holds exactly, so the subtraction loses nothing: 2^-20 x 10^9 = 953.67431640625.
    const std::vector<Case> cases = {
        {"600 + 500", add, 600, 500, 1.1, 1},
        {"equal exponents", add, {2, 3}, {3, 3}, 5, 3},
        {"carry into the next power", add, {999, 1}, {1, 1}, 1, 2},
        {"smaller operand scaled", add, {2, 3}, {5, 0}, 2.000000005, 3},
        {"smaller operand first", add, {5, 0}, {2, 3}, 2.000000005, 3},
        {"vanishing operand", add, {1, 0}, {1, 200}, 1, 200},
        {"(1,2) - (1,0)", sub, {1, 2}, {1, 0}, 999.999, 1},
        {"to zero", sub, {3, 1}, {3, 1}, 0, 0},
        {"several powers down", sub, {1.00000095367431640625, 3}, {1, 3}, 953.67431640625, 0},  // 2^-20
        {"larger b, same exponent", sub, 1, 2, -1, 0},
        {"larger b, higher exponent", sub, 1, {1, 1}, -999, 0},
        {"mantissas and exponents", mul, {1.5, 1}, {2, 2}, 3, 3},
        {"product carries", mul, {500, 1}, {4, 0}, 2, 2},
        {"by a fraction", mul, {5, 2}, 0.001, 5, 1},
        {"by zero", mul, {7, 9}, 0, 0, 0},
        {"(5,1) / (2,2)", div, {5, 1}, {2, 2}, 0.0025, 0},
        {"(6,2) / (2,1)", div, {6, 2}, {2, 1}, 3, 1},
        {"quotient below one", div, {1, 1}, {4, 1}, 0.25, 0},
        {"quotient needs a power less", div, {1, 2}, {4, 0}, 250, 1},
        {"divisor far larger", div, 1, {1, 200}, 0, 0},
        {"0 / 0", div, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Copied before the call, since the operators take their operands by reference and a
        // change would otherwise go unseen.
        const HugeNumber a = c.a;
        const HugeNumber b = c.b;
        EXPECT_HUGE(c.op(c.a, c.b), c.m, c.e);
        EXPECT_EQ(a, c.a);  // operands unchanged
        EXPECT_EQ(b, c.b);
    }
}

// Saturation keeps the sign of the result, and zero times a huge amount is still zero. Dividing a
// positive amount by zero gives the largest amount, unlike 0 / 0, which the arithmetic table
// expects to be 0. Taking 1 from the largest amount leaves it as it is, because 1 is far too small
// to reach the mantissa at that exponent.
TEST(HugeNumber, OverflowingResultsSaturate) {
    EXPECT_EQ(HugeNumber(5, 1) * HugeNumber(1, kMaxExp), HugeNumber::Largest());
    EXPECT_EQ(HugeNumber(-5, 1) * HugeNumber(1, kMaxExp), HugeNumber::Largest(true));
    EXPECT_EQ(HugeNumber(0.0) * HugeNumber(1, kMaxExp), HugeNumber());
    EXPECT_EQ(HugeNumber::Largest() + HugeNumber::Largest(), HugeNumber::Largest());
    EXPECT_EQ(HugeNumber(3) / HugeNumber(0.0), HugeNumber::Largest());
    EXPECT_EQ(HugeNumber(3) / HugeNumber(0.0) - HugeNumber(1), HugeNumber::Largest());
}

TEST(HugeNumber, CompoundOperatorsAndPlainNumbers) {
    // Each step works on the result of the one before: 1000, 1500, 3000, 2000, 500. The order of
    // the lines therefore matters to the expected values.
    HugeNumber money = 1000;
    money += 500;
    EXPECT_HUGE(money, 1.5, 1);
    money *= 2.0f;
    EXPECT_HUGE(money, 3, 1);
    money -= HugeNumber(1, 1);
    EXPECT_HUGE(money, 2, 1);
    money /= 4;
    EXPECT_HUGE(money, 500, 0);
    EXPECT_TRUE(money >= 0);
    // The plain number stands on the left, a form that a member operator* of the amount type could
    // not serve.
    EXPECT_TRUE(2 * money == HugeNumber(1, 1));
}

TEST(HugeNumber, Comparison) {
    struct Case {
        HugeNumber a;
        HugeNumber b;
        int expected;
    };
    // The sign is decided before the exponent: (-5,1) is -5000 and lies below 2 although its
    // exponent is higher. Between two negative amounts the higher exponent means the smaller one,
    // so (-5,1) is also below -2.
    const std::vector<Case> cases = {
        {{999, 1}, {1, 2}, -1},
        {{2, 1}, {999, 0}, 1},
        {{5, 2}, {5, 2}, 0},
        {{2, 1}, {3, 1}, -1},
        {{1.0000000000000002, 1}, {1, 1}, 1},  // mantissas compare exactly
        {0, 0.5, -1},
        {0, 0, 0},
        {{-5, 1}, 2, -1},  // a negative amount is below every positive one
        {{-5, 1}, -2, -1},
        {{-2, 1}, {-5, 1}, 1},
        {0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a.ToPreciseString() << " vs " << c.b.ToPreciseString());
        // The result is compared for equality, so it must be exactly -1, 0 or 1 and not just carry
        // the right sign.
        EXPECT_EQ(c.a.CompareTo(c.b), c.expected);
        EXPECT_EQ(c.b.CompareTo(c.a), -c.expected);
        // All six operators are held to the same expected value, so none of them can drift away
        // from CompareTo.
        EXPECT_EQ(c.a < c.b, c.expected < 0);
        EXPECT_EQ(c.a <= c.b, c.expected <= 0);
        EXPECT_EQ(c.a > c.b, c.expected > 0);
        EXPECT_EQ(c.a >= c.b, c.expected >= 0);
        EXPECT_EQ(c.a == c.b, c.expected == 0);
        EXPECT_EQ(c.a != c.b, c.expected != 0);
    }
}

// Round keeps one decimal of the mantissa above exponent 0 and none at exponent 0; RoundNoDecimal
// drops the decimals at either. Halves go to the even digit, so 2.25 gives 2.2 and 2.5 gives 2. A
// mantissa that rounds up to 1000 must be normalised again: 999.96 with exponent 1 becomes 1 with
// exponent 2.
TEST(HugeNumber, Rounding) {
    struct Case {
        HugeNumber value;
        double roundM;
        std::uint64_t roundE;
        double noDecimalM;
        std::uint64_t noDecimalE;
    };
    const std::vector<Case> cases = {
        {{2.25, 1}, 2.2, 1, 2, 1},
        {{2.75, 1}, 2.8, 1, 3, 1},
        {{999.96, 1}, 1, 2, 1, 2},
        {{2.5, 0}, 2, 0, 2, 0},
        {{3.5, 0}, 4, 0, 4, 0},
        {{0.4, 0}, 0, 0, 0, 0},
        {{999.6, 1}, 999.6, 1, 1, 2},
        {{-2.5, 0}, -2, 0, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.ToPreciseString());
        HugeNumber rounded = c.value;
        rounded.Round();
        EXPECT_HUGE(rounded, c.roundM, c.roundE);
        // Rounded gives the same result as a new amount and works on a const value.
        EXPECT_EQ(c.value.Rounded(), rounded);
        HugeNumber whole = c.value;
        whole.RoundNoDecimal();
        EXPECT_HUGE(whole, c.noDecimalM, c.noDecimalE);
    }
}

TEST(HugeNumber, PlainNumberViews) {
    EXPECT_DOUBLE_EQ(HugeNumber(1.5, 3).ToLossyDouble(), 1.5e9);
    EXPECT_DOUBLE_EQ(HugeNumber(0.25).ToLossyDouble(), 0.25);
    // 1000^200 is 10^600, beyond the largest double of about 1.8 x 10^308, so the view is
    // infinite.
    EXPECT_TRUE(std::isinf(HugeNumber(1, 200).ToLossyDouble()));
    EXPECT_TRUE(std::isinf(HugeNumber::Largest().ToLossyDouble()));

    // The whole-number view rounds halves to even and, outside the range of long long, stops at
    // the nearest limit.
    EXPECT_EQ(HugeNumber(2.5).ToLossyLong(), 2);
    EXPECT_EQ(HugeNumber(3.5).ToLossyLong(), 4);
    EXPECT_EQ(HugeNumber(1.5, 3).ToLossyLong(), 1500000000);
    EXPECT_EQ(HugeNumber(-7.5).ToLossyLong(), -8);
    EXPECT_EQ(HugeNumber(1, 7).ToLossyLong(), LLONG_MAX);  // 10^21 does not fit
    EXPECT_EQ(HugeNumber::Largest(true).ToLossyLong(), LLONG_MIN);

    // Ratio returns a plain double: 3000 / 1.5 = 2000. Unlike division of amounts it does not
    // saturate, so a quotient too big for a double is infinite and one too small is exactly 0.
    EXPECT_DOUBLE_EQ(HugeNumber(3, 1).Ratio(1.5), 2000);
    EXPECT_DOUBLE_EQ(HugeNumber(1).Ratio(HugeNumber(1, 2)), 1e-6);
    EXPECT_DOUBLE_EQ(HugeNumber(6, 2).Ratio(HugeNumber(2, 2)), 3);
    EXPECT_TRUE(std::isinf(HugeNumber(1, 300).Ratio(1)));
    EXPECT_EQ(HugeNumber(1).Ratio(HugeNumber(1, 300)), 0.0);
}

TEST(HugeNumber, DisplayText) {
    struct Case {
        HugeNumber value;
        int decimals;
        // When true, an amount below 1000 is rounded to a whole number, halves to even, so 2.5
        // shows as 2 and 999.6 as 1000 without a suffix. Otherwise the digits are floored to the
        // given decimals, and trailing zeros are dropped.
        bool noDecimalUnderThousand;
        const char* text;
    };
    const std::vector<Case> cases = {
        {7, 1, true, "7"},
        {2.5, 1, true, "2"},
        {3.5, 1, true, "4"},
        {999.6, 1, true, "1000"},
        {1000, 1, true, "1k"},
        {1234, 1, true, "1.2k"},
        {1999, 1, true, "1.9k"},  // floored, not rounded
        {1e18, 1, true, "1A"},
        {1.5e6, 1, true, "1.5m"},
        {{2, 3}, 1, true, "2b"},
        {{3, 4}, 1, true, "3t"},
        {{4, 5}, 1, true, "4q"},
        {{5, 31}, 1, true, "5Z"},
        {{6, 32}, 1, true, "6AA"},
        {{1, 2}, 1, true, "1m"},
        {HugeNumber(1, 2) - 1, 1, true, "999.9k"},
        {7.256, 2, false, "7.25"},
        {1130, 2, true, "1.13k"},  // the binary 1.13 is just below 1.13
        {1290, 2, true, "1.29k"},
        {0.25, 1, false, "0.2"},
        {7.9, 0, false, "7"},
        {0.0025, 1, true, "0"},
        {0.0025, 4, false, "0.0025"},
        {-1.25, 1, false, "-1.3"},  // floor goes toward minus infinity
        {{123, 1}, 3, true, "123k"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.ToString(c.decimals, c.noDecimalUnderThousand), c.text);
        // These rows use the values that ToString takes when called without arguments, so they
        // check the defaults as well.
        if (c.decimals == 1 && c.noDecimalUnderThousand) {
            EXPECT_EQ(c.value.ToString(), c.text);
        }
    }
}

// The expected text is built with integer arithmetic alone, so it cannot share a binary rounding
// error with the code under test.
TEST(HugeNumber, DisplayFloorsEveryWholeAmountOnItsDecimalDigits) {
    // n coins show as n / 1000 cut to the decimals asked, for every amount in the thousands.
    for (int n = 1000; n < 1000000; ++n) {
        const HugeNumber value = n;
        for (int decimals : {1, 2}) {
            const int scale = decimals == 1 ? 100 : 10;
            // The remainder's leading digits are kept. For 1050 the remainder is 50: one decimal
            // keeps 50 / 100 = 0 and shows 1k, two decimals keep 50 / 10 = 5.
            const int kept = (n % 1000) / scale;
            std::string expected = std::to_string(n / 1000);
            if (kept != 0) {
                std::string fraction = std::to_string(kept);
                // Puts back the zeros that the integer lost: 5 at two decimals becomes 05, which
                // gives 1.05k and not 1.5k.
                fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
                // Ends before the string is empty, because kept is not 0 and so has a digit other
                // than zero.
                while (fraction.back() == '0') {
                    fraction.pop_back();
                }
                expected += "." + fraction;
            }
            expected += "k";
            const std::string text = value.ToString(decimals, true);
            if (text != expected) {
                ADD_FAILURE() << n << " with " << decimals << " decimals: " << text << ", expected " << expected;
                // Stops at the first mismatch; a general error would otherwise report up to about
                // two million failures.
                return;
            }
        }
    }
}

// Single letters start at exponent 6 and run to 31 for Z. Every further 26 powers add one more
// letter, so AA is 32 and AAA is 58.
TEST(HugeNumber, Suffixes) {
    const std::vector<std::pair<std::uint64_t, const char*>> cases = {
        {0, ""},  {1, "k"},  {2, "m"},   {3, "b"},   {4, "t"},    {5, "q"},
        {6, "A"}, {7, "B"},  {31, "Z"},  {32, "AA"}, {57, "ZZ"},  {58, "AAA"},
    };
    for (const auto& [exp, text] : cases) {
        EXPECT_EQ(HugeNumber::ExponentString(exp), text) << exp;
    }
    // An absurd exponent gives a short text, not one letter per 26 powers.
    EXPECT_LE(HugeNumber::ExponentString(kMaxExp).size(), 256u);
    // Allows for the digits in front of a suffix of up to 256 characters.
    EXPECT_LE(HugeNumber::Largest().ToString().size(), 300u);
}

TEST(HugeNumber, LongText) {
    struct Case {
        HugeNumber value;
        // How many powers of 1000 move from the suffix into the digits. For (1.5,3), 2 gives
        // 1,500,000k; 5 stops at the 3 powers there are, and a negative count acts as 0. What is
        // left of a fraction is cut, so 1.5b shows as 1b.
        int powers;
        const char* text;
    };
    const std::vector<Case> cases = {
        {{1.5, 3}, 2, "1,500,000k"},
        {{1.5, 3}, 0, "1b"},
        {{1.5, 3}, -4, "1b"},
        {{1.5, 3}, 5, "1,500,000,000"},
        {123.456, 3, "123"},
        {{999.999, 1}, 1, "999,999"},
        {{1, 6}, 6, "1,000,000,000,000,000,000"},  // digits, not "1E+18" cut in threes
        {{-1.5, 1}, 1, "-1,500"},
        {-500, 0, "-500"},
        {0, 4, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.ToLongString(c.powers), c.text);
    }
    // As many powers as asked of the largest amount: the mantissa stops growing before it
    // overflows and the rest of the exponent stays in the suffix.
    const std::string largest = HugeNumber::Largest().ToLongString(INT_MAX);
    // The suffix begins at the first capital letter; in front of it only digits and commas may
    // stand, so an exponent form such as E+300 fails the next check.
    const std::size_t letters = largest.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    ASSERT_NE(letters, std::string::npos) << largest;
    EXPECT_EQ(largest.find_first_not_of("0123456789,"), letters) << largest;
    // Each moved power adds three digits and a comma, so a hundred of them give about 400
    // characters.
    EXPECT_GT(letters, 300u);  // about a hundred groups moved
    EXPECT_LT(largest.size(), 1000u);
}

TEST(HugeNumber, PreciseText) {
    // The form is the mantissa, a # and the exponent. Reading normalises the pair, so 1500#0 comes
    // back as 1.5 with exponent 1.
    EXPECT_EQ(HugeNumber(1.5, 3).ToPreciseString(), "1.5#3");
    EXPECT_EQ(HugeNumber(1500).ToPreciseString(), "1.5#1");
    EXPECT_EQ(HugeNumber().ToPreciseString(), "0#0");
    EXPECT_EQ(HugeNumber(0.0000123).ToPreciseString(), "1.23E-05#0");
    EXPECT_EQ(HugeNumber::FromString("1.5#3"), HugeNumber(1.5, 3));
    EXPECT_HUGE(*HugeNumber::FromString("1500#0"), 1.5, 1);
    EXPECT_HUGE(*HugeNumber::FromString("-2.5E-03#0"), -0.0025, 0);

    // Every value reads back exactly from its precise text.
    const std::vector<HugeNumber> values = {
        {1.0 / 3.0, 0}, {0.1, 0}, {123.456789012345, 12}, {-7, 2}, HugeNumber::Largest(),
        HugeNumber::Largest(true), {1e-300, 0}, {999.9999999999999, 0}, {1, 5000},
    };
    for (const HugeNumber& value : values) {
        const std::string text = value.ToPreciseString();
        const std::optional<HugeNumber> back = HugeNumber::FromString(text);
        // Ends the test here on a refused text, since the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, value) << text;
    }
}

TEST(HugeNumber, MalformedPreciseTextIsRefused) {
    // The long exponent is one more than 64 bits can hold, and 1e400 is beyond a double; both are
    // refused, not clamped.
    const std::vector<const char*> texts = {
        "", "1.5", "1.5#", "#3", "a#3", "1.5#-3", "1.5#x", "1.5#3#4", "1,5#3", "1.5.2#3",
        "1.5#18446744073709551616", "NaN#0", "Infinity#0", "inf#0", "1e400#0", "1e#3", "0x10#1",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        engine::ScopedLogCapture capture;
        EXPECT_FALSE(HugeNumber::FromString(text).has_value());
        // Starts from a value other than the default, so that a reset to zero would also be
        // noticed.
        HugeNumber value(4, 2);
        EXPECT_FALSE(value.Set(text));
        EXPECT_EQ(value, HugeNumber(4, 2));  // unchanged
        // Both FromString and Set have run inside this capture, so the count shows that a warning
        // was logged but not by which of them.
        EXPECT_GE(capture.Count(engine::LogLevel::Warning), 1);
    }
    HugeNumber value;
    // Spaces around either part are accepted.
    EXPECT_TRUE(value.Set(" 2.5 # 7 "));
    EXPECT_EQ(value, HugeNumber(2.5, 7));
}

TEST(HugeNumber, TextFollowsTheCurrentCulture) {
    // The culture stays in force until the end of the test, where the destructor puts the saved
    // one back, also after a failed check.
    ScopedCulture comma(',');
    EXPECT_EQ(HugeNumber(1234).ToString(), "1,2k");
    EXPECT_EQ(HugeNumber(7.256).ToString(2, false), "7,25");
    EXPECT_EQ(HugeNumber(1.5, 3).ToPreciseString(), "1,5#3");
    EXPECT_EQ(HugeNumber::FromString("1,5#3"), HugeNumber(1.5, 3));
    // The point is no group separator here: refused rather than read as 15.
    EXPECT_FALSE(HugeNumber::FromString("1.5#3").has_value());
    // Long text groups with "," whatever the culture.
    EXPECT_EQ(HugeNumber(1.5, 3).ToLongString(2), "1,500,000k");
}
