/*
 * Tests the random generator as separate seeded objects and through the shared static Random.
 * Results depend on the seed and on the order of the draws, so a replay has to make the same calls
 * in the same order. Because the seeds are fixed, the checks on range and spread see the same
 * numbers on each run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/math/Random.h"

using engine::Random;
using engine::RandomGenerator;
using engine::Vector3;

TEST(Random, SameSeedSameSequence) {
    RandomGenerator a(1234), b(1234), c(1235);
    std::vector<float> sa, sb, sc;
    for (int i = 0; i < 100; ++i) {
        sa.push_back(a.Value());
        sb.push_back(b.Value());
        sc.push_back(c.Value());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Seeding again starts the sequence over, whatever was drawn before.
    a.InitState(1234);
    EXPECT_EQ(a.Value(), sa[0]);
}

TEST(Random, SharedGeneratorFollowsInitState) {
    Random::InitState(42);
    int first = Random::Range(0, 1000000);
    float second = Random::Value();
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000000), first);
    EXPECT_EQ(Random::Value(), second);
    // A generator of its own with the same seed starts at the same point as the shared one.
    RandomGenerator own(42);
    EXPECT_EQ(own.Range(0, 1000000), first);
}

TEST(Random, IntRangeExcludesMaxAndCoversTheRest) {
    RandomGenerator r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // -3 to 3 makes 7 values. The chance that 2000 even draws miss a given one is (6/7)^2000,
    // practically nothing.
    EXPECT_EQ(seen.size(), 7u);
    // With equal ends there is no value left once max is excluded, so the common bound comes back.
    EXPECT_EQ(r.Range(5, 5), 5);
    for (int i = 0; i < 200; ++i) {
        int v = r.Range(5, 2);  // reversed: 3..5
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
    }
    for (int i = 0; i < 200; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int.
        int v = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(v, std::numeric_limits<int>::max());
    }
}

TEST(Random, FloatRangesStayInside) {
    RandomGenerator r(99);
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        // Unlike the int range, the float forms may return their upper end.
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float f = r.Range(-2.5f, 7.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 7.0f);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

TEST(Random, PointsInAndOnUnitShapes) {
    RandomGenerator r(5);
    Vector3 sum;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(r.InsideUnitCircle().SqrMagnitude(), 1.0f);
        ASSERT_LE(r.InsideUnitSphere().SqrMagnitude(), 1.0f);
        Vector3 on = r.OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        // For an even spread the mean of 2000 unit vectors has a length of about 1 / sqrt(2000) =
        // 0.022, well below the 0.1 allowed after the loop.
        sum += on;
        engine::Quaternion q = r.Rotation();
        ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Spread evenly: no side favoured.
    EXPECT_LT((sum / 2000.0f).Magnitude(), 0.1f);
}
