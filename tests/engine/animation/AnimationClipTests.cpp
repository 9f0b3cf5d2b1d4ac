/*
 * Feeds short JSON texts to the clip parser and checks sampled curves, the mapping from play time
 * to clip time, and which faulty parts are dropped. Each test goes through the local Parse helper,
 * then asks the clip directly, with no scene or animator involved.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// Null comes back both for text that is not JSON and for JSON that is not a clip.
std::shared_ptr<AnimationClip> Parse(std::string_view text) {
    auto j = ParseJson(text, "clip");
    return j ? AnimationClip::Parse(*j, "clip") : nullptr;
}

TEST(AnimationClip, KeysInterpolateLinearlyAndHoldOutside) {
    // Keys may be objects or arrays with the time first, and they come out of order here, so
    // sampling relies on the parser sorting them.
    auto clip = Parse(R"({"curves": [
      {"path": "Arm", "property": "position", "keys": [{"time": 1, "value": [2, 0, 0]}, [0, 0, 0, 0], [2, 2, 4, 0]]},
      {"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [2, 0.7071068, 0, 0, 0.7071068]]}]})");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->Length, 2.0f);  // from the last key
    const ClipCurve& pos = clip->Curves[0];
    struct Case {
        float t;
        Vector3 expected;
    };
    // At 1.5 the sample lies halfway between (2, 0, 0) and (2, 4, 0), giving (2, 2, 0).
    Case cases[] = {{-1, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1, {2, 0, 0}}, {1.5f, {2, 2, 0}}, {3, {2, 4, 0}}};
    for (const auto& c : cases) EXPECT_EQ(pos.SampleVector(c.t), c.expected) << c.t;
    // Quaternion keys, sampled along the shorter arc: half of 90 degrees about x.
    EXPECT_NEAR(clip->Curves[1].SampleRotation(1).EulerAngles().x, 45.0f, 1e-3f);
}

TEST(AnimationClip, WrapModesMapPlayTimeToClipTime) {
    auto clip = Parse(R"({"length": 2})");
    struct Case {
        WrapMode mode;
        float t;
        float expected;
    };
    // The length is 2: Loop takes 4.5 to 4.5 - 4 = 0.5, and PingPong runs 2.5 back from the end to
    // 1.5.
    Case cases[] = {
        {WrapMode::Once, 3, 2},       {WrapMode::ClampForever, 5, 2}, {WrapMode::Loop, 3, 1},
        {WrapMode::Loop, 4.5f, 0.5f}, {WrapMode::PingPong, 3, 1},     {WrapMode::PingPong, 2.5f, 1.5f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(clip->ClipTime(c.t, c.mode), c.expected) << WrapModeName(c.mode);
    EXPECT_FALSE(clip->IsLooping());
    EXPECT_TRUE(clip->IsLooping(WrapMode::PingPong));
}

TEST(AnimationClip, BadPartsAreSkippedWithAWarning) {
    ScopedLogCapture log;
    auto clip = Parse(R"({"wrapMode": "Sideways", "curves": [
        {"path": "A", "property": "colour", "keys": [[0, 1, 1, 1]]},
        {"path": "B", "property": "scale", "keys": [[0, 1], "x", [1, 2, 2, 2]]}],
      "events": [{"time": 0.2}]})");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Wrap, WrapMode::Default);
    ASSERT_EQ(clip->Curves.size(), 1u);
    // Just [1, 2, 2, 2] is kept: [0, 1] has too few numbers and "x" is no key at all.
    EXPECT_EQ(clip->Curves[0].Keys.size(), 1u);
    EXPECT_TRUE(clip->Events.empty());
    EXPECT_TRUE(log.Contains("unknown wrap mode 'Sideways'"));
    EXPECT_TRUE(log.Contains("unknown property 'colour'"));
    EXPECT_TRUE(log.Contains("without a function"));
    EXPECT_EQ(Parse("[1, 2]"), nullptr);
}

}  // namespace
