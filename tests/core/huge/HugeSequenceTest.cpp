/*
 * Checks two sequences of amounts that grow with a level, and a plain holder of three values. The
 * first sequence carries a state that is multiplied at each step, so a lower level is reached by
 * starting over. The second follows a quadratic of the level and can give the value or the sum for
 * a level it is not at.
 */
#include "HugeTestSupport.h"

#include "core/HugeSequence.h"
#include "core/HugeSequencePolynomial.h"
#include "core/MultiplierExtention.h"

TEST(HugeSequence, StepsGrowTheStateAndAddPerLevel) {
    // The value at a level is 10 x 2^level + 1 + level x 5.
    HugeSequence sequence(10, 2, 5, 1);
    EXPECT_EQ(sequence.level, 0);
    EXPECT_EQ(sequence.CurrentValue, HugeNumber(11));
    sequence.Next();
    EXPECT_EQ(sequence.level, 1);
    EXPECT_EQ(sequence.CurrentValue, HugeNumber(26));  // 20 + 1 + 1 x 5
    sequence.Next();
    EXPECT_EQ(sequence.CurrentValue, HugeNumber(51));  // 40 + 1 + 2 x 5
    sequence.SetLevel(4);
    EXPECT_EQ(sequence.level, 4);
    EXPECT_EQ(sequence.CurrentValue, HugeNumber(181));  // 160 + 1 + 4 x 5
    // Going down starts again from the beginning rather than dividing the state.
    sequence.SetLevel(1);
    EXPECT_EQ(sequence.level, 1);
    EXPECT_EQ(sequence.CurrentValue, HugeNumber(26));
    // Climbing on from the restarted state gives 51 again, so level and state were reset together.
    sequence.SetLevel(2);
    EXPECT_EQ(sequence.CurrentValue, HugeNumber(51));
}

TEST(HugeSequence, ValuesAreRounded) {
    HugeSequence sequence(1234, 1.5, 0, 0.4);
    EXPECT_EQ(sequence.CurrentValue, HugeNumber(1.2, 1));  // one decimal above a thousand
    sequence.Next();
    // Only the shown value is rounded: the state goes from 1234 to 1851. Growing the rounded 1.2k
    // would have given 1.8k.
    EXPECT_EQ(sequence.CurrentValue, HugeNumber(1.9, 1));  // 1851.4
    HugeSequence small(2.5, 1, 0, 0);
    EXPECT_EQ(small.CurrentValue, HugeNumber(2));  // whole below a thousand, halves to even
}

TEST(HugeSequencePolynomial, FollowsTheQuadratic) {
    HugeSequencePolynomial sequence(2, 3, 4.6);
    EXPECT_EQ(sequence.level, 0);
    EXPECT_EQ(sequence.CurrentValue, HugeNumber(5));  // c rounded at the start
    EXPECT_DOUBLE_EQ(sequence.GetValue(0).mantis, 4.6);
    sequence.Next();
    EXPECT_DOUBLE_EQ(sequence.CurrentValue.mantis, 9.6);  // not rounded
    sequence.SetLevel(3);
    EXPECT_DOUBLE_EQ(sequence.CurrentValue.mantis, 31.6);
    // The sum includes level 0 and the level asked for; without an argument it runs to the current
    // level, 3 here.
    EXPECT_DOUBLE_EQ(sequence.GetSum(2).mantis, 32.8);  // 4.6 + 9.6 + 18.6
    EXPECT_DOUBLE_EQ(sequence.GetSum().mantis, 64.4);
    sequence.SetLevel(1);
    EXPECT_EQ(sequence.level, 1);
    EXPECT_DOUBLE_EQ(sequence.CurrentValue.mantis, 9.6);
    sequence.Init();
    EXPECT_EQ(sequence.level, 0);
    EXPECT_EQ(sequence.CurrentValue, HugeNumber(5));
}

TEST(HugeSequencePolynomial, HighLevelsDoNotOverflow) {
    HugeSequencePolynomial sequence(2, 3, 4.6);
    // v squared in 32-bit integers would wrap past 46,340.
    EXPECT_NEAR(sequence.GetValue(100000).ToLossyDouble(), 20000300004.6, 1e-3);
    // 2 x (2 x 10^9)^2 + 3 x 2 x 10^9 is 8.000000006 x 10^18, compared as a ratio because a double
    // is not exact to the unit there.
    EXPECT_NEAR(sequence.GetValue(2000000000).ToLossyDouble() / 8.000000006e18, 1.0, 1e-12);
}

TEST(MultiplierExtention, KeepsItsThreeValues) {
    // Three different values, so that two swapped members would show.
    const MultiplierExtention extension(1.5f, 3.0f, 0.25f);
    EXPECT_EQ(extension.remainingMinutesMin, 1.5f);
    EXPECT_EQ(extension.remainingMinutesMax, 3.0f);
    EXPECT_EQ(extension.extraTime, 0.25f);
}
