/*
 * Pins down the scalar maths helpers by calling them with literal inputs, comparing exactly where
 * the result must be exact and within a tolerance where rounding is expected. The stepping
 * SmoothDamp tests feed the returned position and the velocity reference back in, as a frame loop
 * would, while the noise tests sweep many sample points. Each test sets up its own values, so
 * their order does not matter.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <limits>

using engine::Mathf;

TEST(Mathf, RoundToIntGoesHalfToEven) {
    struct Case {
        float in;
        int out;
    };
    // Ties go to the even neighbour: 0.5 gives 0 but 1.5 gives 2, and 2.5 gives 2 but 3.5 gives 4.
    // The inputs 2.4999 and 2.5001 sit just beside a tie and must go to the nearer integer.
    const Case cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2},   {3.5f, 4},  {-0.5f, 0}, {-1.5f, -2},
                          {-2.5f, -2}, {2.4999f, 2}, {2.5001f, 3}, {-2.6f, -3}, {7.0f, 7},  {0.0f, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
}

TEST(Mathf, IntConversionsSaturateAndReadNanAsZero) {
    // 3e9 is above the largest int, 2147483647, and a plain cast of such a float is undefined in
    // C++, so the helper has to saturate.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), std::numeric_limits<int>::max());
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), std::numeric_limits<int>::min());
    EXPECT_EQ(Mathf::CeilToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(Mathf, DeltaAngleIsShortestSignedDifference) {
    struct Case {
        float current, target, delta;
    };
    // Results lie in (-180, 180]: a half turn stays +180, while 181 becomes 181 - 360 = -179. From
    // 0 to -190 wraps to 170, and 1080 to -1080 is six whole turns, hence 0.
    const Case cases[] = {{0, 90, 90},     {90, 0, -90},  {350, 10, 20}, {10, 350, -20},
                          {0, 180, 180},   {0, 181, -179}, {720, 30, 30}, {-30, 30, 60},
                          {1080, -1080, 0}, {0, -190, 170}};
    for (const Case& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f) << c.current << "->" << c.target;
}

TEST(Mathf, AngleHelpersGoTheShortWay) {
    // The short way from 350 to 10 is 20 degrees forward, so halfway is 350 + 10 = 360. The result
    // is not wrapped back to 0.
    EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // A step of 25 covers the remaining 20, so the target comes back as it was given, 10 and not
    // 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 25.0f), 10.0f);
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_NEAR(Mathf::Repeat(7.5f, 5.0f), 2.5f, 1e-6f);
    // Negative input still lands between 0 and the length: -1 + 5 = 4, where fmod would give -1.
    EXPECT_NEAR(Mathf::Repeat(-1.0f, 5.0f), 4.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(3.0f, 2.0f), 1.0f, 1e-6f);
    // With length 2 the wave repeats every 4, so 5 is 1 into the second period and rising. The 3
    // above is on the falling half: 4 - 3 = 1.
    EXPECT_NEAR(Mathf::PingPong(5.0f, 2.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(0.5f, 2.0f), 0.5f, 1e-6f);
}

TEST(Mathf, SignCountsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
}

TEST(Mathf, LerpClampsAndInverseLerpHandlesEqualEnds) {
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(0.3f, 0.8f, 0.55f), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(0.3f, 0.8f, 2.0f), 1.0f);
    // Equal ends would mean dividing by zero; the defined answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(1.0f, 1.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_EQ(Mathf::MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);
}

TEST(Mathf, MinMaxOverLists) {
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    // An empty list has no element to return, so the result is 0. The list type is spelled out
    // because bare braces would not say which element type is meant.
    EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(Mathf, Approximately) {
    // 1.0f + 1e-7f rounds to the next float after 1, about 1.19e-7 away, so this is a single step
    // of rounding.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    // A fixed allowance such as 1e-6 would call these two equal; the tolerance has to shrink near
    // zero.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
    const float dts[] = {1.0f / 60.0f, 1.0f / 10.0f, 0.5f};
    for (float dt : dts) {
        float x = 0.0f, v = 0.0f;
        float last = x;
        // Stops as soon as the target is hit exactly. The check after the loop covers a run that
        // uses up all 2000 steps and only comes close.
        for (int i = 0; i < 2000 && x != 10.0f; ++i) {
            x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, Mathf::Infinity, dt);
            // Each step may neither fall back nor pass 10, even with dt = 0.5, which is longer
            // than the smooth time of 0.3.
            EXPECT_GE(x, last) << dt;
            EXPECT_LE(x, 10.0f) << dt;
            last = x;
        }
        EXPECT_NEAR(x, 10.0f, 1e-3f) << dt;
    }
}

TEST(Mathf, SmoothDampTakesAboutSmoothTime) {
    // Most of the way in about smoothTime; not there at once.
    float x = 0.0f, v = 0.0f;
    // 18 steps of 1/60 s make 0.3 s, one full smooth time.
    for (int i = 0; i < 18; ++i) x = Mathf::SmoothDamp(x, 1.0f, v, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
    EXPECT_GT(x, 0.4f);
    EXPECT_LT(x, 0.9f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float x = 0.0f, v = 0.0f;
    // 60 steps of 1/60 s at a top speed of 2 cover at most 2 units, far short of the target at
    // 100. The lower bound below shows that the speed really gets near its cap.
    for (int i = 0; i < 60; ++i) x = Mathf::SmoothDamp(x, 100.0f, v, 0.1f, 2.0f, 1.0f / 60.0f);
    EXPECT_LE(x, 2.0f + 1e-3f);
    EXPECT_GT(x, 1.5f);
}

TEST(Mathf, SmoothDampStandsStillOnAPausedFrame) {
    float v = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, v, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(v, 0.0f);
    // With no time passing, an existing velocity must survive as well as the position. A velocity
    // worked out by dividing by dt would be lost to 0 / 0 here.
    v = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, v, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(v, 3.0f);
}

TEST(Mathf, PerlinNoiseStaysInRangeAndRepeats) {
    // The extremes start swapped, so the first sample replaces both.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // x runs from -17 to about 17.4, so cells on both sides of zero are sampled.
            float x = i * 0.173f - 17.0f, y = j * 0.219f + 3.0f;
            float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
        }
    }
    // Spread over most of the range, not stuck near the middle.
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    // Gradient noise vanishes at whole-number lattice points, which is the middle of the 0 to 1
    // range.
    EXPECT_EQ(Mathf::PerlinNoise(3.0f, 7.0f), 0.5f);
    // The pattern repeats every 256 units. A tolerance is needed because 256.69 has fewer bits
    // left for its fraction than 0.69.
    EXPECT_NEAR(Mathf::PerlinNoise(0.69f, 12.3f), Mathf::PerlinNoise(0.69f + 256.0f, 12.3f), 1e-4f);
    EXPECT_EQ(Mathf::PerlinNoise(std::numeric_limits<float>::infinity(), 0.0f), 0.5f);
}

TEST(Mathf, PerlinNoiseIsSmooth) {
    for (int i = 0; i < 1000; ++i) {
        float x = i * 0.01f, y = 4.37f;
        // Less than 0.01 of change over a step of 0.001 keeps the slope below about 10, which a
        // jump between the two samples would break.
        EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + 0.001f, y) - Mathf::PerlinNoise(x, y)), 0.01f) << x;
    }
}
