/*
 * Samples the easing curves through Evaluate, which takes an ease, a time and, for some eases, a
 * parameter such as an overshoot, an amplitude or a number of flashes. Some checks run over every
 * ease that All() lists, so an ease added there is covered without touching the test. Others
 * compare chosen points with known values or look for the highest and lowest point of a curve. The
 * last one checks the names, both as a list and as text to parse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Easing.h"

using engine::Ease;
using engine::Easing;

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease e : Easing::All()) {
        SCOPED_TRACE(Easing::Name(e));
        // The ends are compared exactly, with no tolerance, so a tween finishes on its target and
        // not just near it. Times outside 0 to 1 must give the value of the nearer end.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
    }
}

TEST(Easing, EveryEaseIsContinuous) {
    // No jump bigger than the steepest ease could make in a step of 1/1000.
    for (Ease e : Easing::All()) {
        SCOPED_TRACE(Easing::Name(e));
        // Zero is the value each ease has at time 0, so the first step is measured from the true
        // start of the curve.
        float prev = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            float v = Easing::Evaluate(e, static_cast<float>(i) / 1000.0f);
            EXPECT_LT(std::fabs(v - prev), 0.05f) << "at " << i;
            prev = v;
        }
    }
}

TEST(Easing, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values follow from the formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and 0.75
    // mirrors it as 1 - 0.125 = 0.875. InExpo at 0.5 is 2 to the power of -5, or 0.03125.
    // OutBounce first touches 1 at 1 / 2.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InQuart, 0.5f, 0.0625f},   {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, {Ease::InOutBack, 0.5f, 0.5f}, {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::InOutCirc, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Easing, BackOvershootsByItsParameter) {
    float lowest = 1.0f;
    float lowestStrong = 1.0f;
    // The ends are left out because they are 0 and 1 for every ease. Only a point between them can
    // dip below zero.
    for (int i = 1; i < 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        lowest = std::min(lowest, Easing::Evaluate(Ease::InBack, t));
        lowestStrong = std::min(lowestStrong, Easing::Evaluate(Ease::InBack, t, 2.0f));
    }
    EXPECT_LT(lowest, 0.0f);
    EXPECT_LT(lowestStrong, lowest);  // overshoot 2 dips further than the default
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.6f), 1.0f);
}

TEST(Easing, ElasticAmplitudeWidensTheSwing) {
    float top = 0.0f;
    float topWide = 0.0f;
    for (int i = 1; i < 200; ++i) {
        float t = static_cast<float>(i) / 200.0f;
        top = std::max(top, Easing::Evaluate(Ease::OutElastic, t, 1.0f));
        // The same times are sampled for both amplitudes, so the two peaks differ only because of
        // the parameter.
        topWide = std::max(topWide, Easing::Evaluate(Ease::OutElastic, t, 1.55f));
    }
    EXPECT_GT(top, 1.0f);
    EXPECT_GT(topWide, top);
}

TEST(Easing, FlashRunsBackAndForthTheGivenTimes) {
    // Three flashes: up, down, up, down, up.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.2f, 3.0f), 1.0f, 1e-5f);
    // Five runs share the time from 0 to 1, so each lasts 0.2: the curve is up at 0.2, down at 0.4
    // and up again at 0.6.
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.4f, 3.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Easing::Evaluate(Ease::Flash, 0.6f, 3.0f), 1.0f, 1e-5f);
}

TEST(Easing, NamesAsTheCameraToolListsThem) {
    // The creative camera's ease list: InOutQuad first, then every other ease in value order,
    // leaving out the internal ones.
    std::vector<std::string> list{"InOutQuad"};
    for (Ease e : Easing::All()) {
        std::string name = Easing::Name(e);
        // InOutQuad is already at the front of the list, so it is skipped here to keep it from
        // appearing twice.
        if (name == "InOutQuad" || name.find("INTERNAL") != std::string::npos || name.find("Unset") != std::string::npos)
            continue;
        list.push_back(name);
    }
    const std::vector<std::string> expected = {
        "InOutQuad", "Linear",     "InSine",     "OutSine",     "InOutSine", "InQuad",     "OutQuad",
        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",     "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",     "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",   "OutBack",    "InOutBack",
        "InBounce",  "OutBounce",  "InOutBounce", "Flash",      "InFlash",   "OutFlash",   "InOutFlash"};
    EXPECT_EQ(list, expected);
    // Goes over every ease again, including those the list leaves out. For Linear the comparison
    // alone would prove nothing, as that is what the variable starts with, so the result of
    // TryParse is checked too.
    for (Ease e : Easing::All()) {
        Ease back = Ease::Linear;
        ASSERT_TRUE(Easing::TryParse(Easing::Name(e), back));
        EXPECT_EQ(back, e);
    }
    Ease none = Ease::Linear;
    // Names are matched with their capitals.
    EXPECT_FALSE(Easing::TryParse("inoutquad", none));
}
