/*
 * Checks the helpers that need no renderer or interface: frame-limited smoothing, searches by tag,
 * price texts, list picks, vector and matrix conversions, and deferred calls. The smoothing
 * helpers take a speed per second and read the frame's length from the engine clock, so those
 * tests run one frame of known length first. Deferred calls are tied to an owning component and
 * are driven by stepping the engine, with the time scale changed to tell game time from real time.
 * The other tests call a helper and compare its result directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/DeferredCalls.h"
#include "core/ExtensionMethods.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

class ExtensionMethodsTest : public pf::test::EngineTest {
protected:
    // One frame of 0.1 s, so DeltaTime reads 0.1 afterwards.
    void FrameOf(double dt) { Step(1, dt); }
};

TEST_F(ExtensionMethodsTest, SmoothingMovesAtMostTheFramesStep) {
    FrameOf(0.1);
    ASSERT_NEAR(engine::Time::DeltaTime(), 0.1f, 1e-6f);
    // At 90 degrees a second, a frame of 0.1 allows 9. From 350 to 10 the short way is 20 up
    // through zero, so the result is 359; the reverse gives 10 - 9 = 1.
    EXPECT_NEAR(ExtensionMethods::RemoveJittersAngles(350, 10, 90), 359, 1e-4);
    EXPECT_NEAR(ExtensionMethods::RemoveJittersAngles(10, 350, 90), 1, 1e-4);
    EXPECT_NEAR(ExtensionMethods::RemoveJitters(0.0f, 10.0f, 5.0f), 0.5f, 1e-6);
    // The target is nearer than the step of 0.5, so the value lands on it and does not overshoot.
    EXPECT_NEAR(ExtensionMethods::RemoveJitters(0.0f, 0.3f, 5.0f), 0.3f, 1e-6);
    EXPECT_NEAR(ExtensionMethods::RemoveJitters(0.0f, -10.0f, 5.0f), -0.5f, 1e-6);

    // The limit applies to the length of the move, not to each axis. The distance is 5 and the
    // step 1, so a fifth of (3, 4) is covered.
    const Vector2 v = ExtensionMethods::RemoveJitters(Vector2(0, 0), Vector2(3, 4), 10.0f);
    EXPECT_NEAR(v.x, 0.6f, 1e-5);
    EXPECT_NEAR(v.y, 0.8f, 1e-5);
    EXPECT_EQ(ExtensionMethods::RemoveJitters(Vector2(0, 0), Vector2(0.3f, 0.4f), 10.0f), Vector2(0.3f, 0.4f));
}

TEST_F(ExtensionMethodsTest, RotationSmoothingTurnsTheShortWay) {
    FrameOf(0.1);
    const Quaternion from = Quaternion::Euler(0, 350, 0);
    const Quaternion to = Quaternion::Euler(0, 10, 0);
    const Quaternion step = ExtensionMethods::RemoveJitters(from, to, 90);  // 9 degrees this frame
    // Compared as an angle difference, so that 359 and -1 count as the same heading.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(step.EulerAngles().y, 359), 0, 1e-3);
    EXPECT_TRUE(Quaternion::Approximately(ExtensionMethods::RemoveJitters(to, Quaternion::Euler(0, 15, 0), 90),
                                          Quaternion::Euler(0, 15, 0)));
}

TEST_F(ExtensionMethodsTest, TagSearchesGoDepthFirstWithTheObjectFirst) {
    auto* root = engine::GameObject::Create("Root");
    auto* a = engine::GameObject::Create("A", root->transform());
    auto* a1 = engine::GameObject::Create("A1", a->transform());
    auto* b = engine::GameObject::Create("B", root->transform());
    // A1 lies deeper than B but under the first child, so a depth-first search finds it first
    // while a breadth-first one would find B.
    for (auto* go : {a1, b}) go->SetTag("Pickup");
    EXPECT_EQ(ExtensionMethods::FindTransformWithTagRecursively(root->transform(), "Pickup"), a1->transform());
    EXPECT_EQ(ExtensionMethods::GetTransformsWithTagRecursively(root->transform(), "Pickup"),
              (std::vector<engine::Transform*>{a1->transform(), b->transform()}));
    root->SetTag("Pickup");
    EXPECT_EQ(ExtensionMethods::FindTransformWithTagRecursively(root->transform(), "Pickup"), root->transform());
    EXPECT_EQ(ExtensionMethods::FindTransformWithTagRecursively(root->transform(), "None"), nullptr);

    ExtensionMethods::SetLayerRecursively(root, 14);
    // Starts at A, so B keeps its tag although the layer above was set for the whole tree.
    ExtensionMethods::SetTagRecursively(a, "Skin");
    EXPECT_EQ(a1->Layer(), 14);
    EXPECT_EQ(a1->Tag(), "Skin");
    EXPECT_EQ(b->Tag(), "Pickup");
}

TEST_F(ExtensionMethodsTest, PricesKeepTheirLocalText) {
    // Half off means dividing by 0.5, which gives 9.98; the text shown is nonetheless $9.99, so
    // the raw quotient is not what gets printed.
    EXPECT_EQ(ExtensionMethods::ComputeRebatePrice(50, 4.99, "$4.99"), "$9.99");
    // Only the number is replaced. Currency, spacing and suffix stay, and 12.5 is not padded to
    // two decimals. A text without a number, as in the last case, is replaced whole.
    EXPECT_EQ(ExtensionMethods::ChangePrice(12.5, "HK$ 3.00 (TTC)"), "HK$ 12.5 (TTC)");
    EXPECT_EQ(ExtensionMethods::ComputeRebatePrice(100, 4.99, "$4.99"), "$4.99");  // no price before a full rebate
    EXPECT_EQ(ExtensionMethods::ChangePrice(3, "free"), "3");
}

TEST_F(ExtensionMethodsTest, ListPicksAndShuffles) {
    EXPECT_FALSE(ExtensionMethods::RandomItem(std::vector<int>{}));
    EXPECT_EQ(ExtensionMethods::RandomItem(std::vector<int>{7}), 7);
    std::vector<int> one{4};
    // A fixed seed makes the shuffle repeatable. The last check relies on it, since a random order
    // could by chance be the sorted one.
    engine::RandomGenerator rand(3);
    ExtensionMethods::Shuffle(one, rand);
    EXPECT_EQ(one, std::vector<int>{4});
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    ExtensionMethods::Shuffle(many, rand);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NE(many, sorted);
}

TEST_F(ExtensionMethodsTest, MathsConversions) {
    EXPECT_FLOAT_EQ(ExtensionMethods::Remap(5, 0, 10, 100, 200), 150);
    // The ground plane maps z to the first component and x to the second, dropping height. The
    // next line is the inverse, with height zero.
    EXPECT_EQ(ExtensionMethods::Vector3ToVector2(Vector3(1, 2, 3)), Vector2(3, 1));
    EXPECT_EQ(ExtensionMethods::Vector2ToVector3(Vector2(1, 2)), Vector3(2, 0, 1));
    auto angle = ExtensionMethods::GetRotationAngle(Vector3::Forward(), Vector3::Right(), Vector3::Right());
    EXPECT_NEAR(angle.Angle, engine::Mathf::PI / 2, 1e-6);
    EXPECT_FLOAT_EQ(angle.Side, 1);
    // The second vector has length 2 and is not normalised, so the dot product falls outside what
    // acos accepts. The answer must be zero and not NaN.
    EXPECT_EQ(ExtensionMethods::GetRotationAngle(Vector3::Forward(), Vector3(0, 0, 2)).Angle, 0);  // acos(2): not a number
    const auto m = engine::Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(0, 30, 0), Vector3(2, 2, 2));
    EXPECT_TRUE(Vector3::Approximately(ExtensionMethods::ExtractPosition(m), Vector3(1, 2, 3)));
    EXPECT_TRUE(Vector3::Approximately(ExtensionMethods::ExtractScale(m), Vector3(2, 2, 2), 1e-4f));
    EXPECT_TRUE(Quaternion::Approximately(ExtensionMethods::ExtractRotation(m), Quaternion::Euler(0, 30, 0), 1e-4f));
    const auto r = ExtensionMethods::CreateRotMatrixXZPlane(0.5f);
    EXPECT_FLOAT_EQ(r(2, 0), std::sin(0.5f));
    EXPECT_FLOAT_EQ(r(0, 2), -std::sin(0.5f));
}

// An empty component whose only use is to own deferred calls.
class Owner : public engine::Behaviour {};

TEST_F(ExtensionMethodsTest, DeferredCallsRunOnTimeAndDieWithTheirOwner) {
    auto* go = engine::GameObject::Create("Owner");
    auto* owner = go->AddComponent<Owner>();
    std::vector<std::string> ran;
    DeferredCalls::InvokeNextFrame(owner, [&] { ran.push_back("next"); });
    DeferredCalls::InvokeEndOfFrame(owner, [&] { ran.push_back("end"); });
    EXPECT_TRUE(ran.empty());
    // Both calls come due within this single frame, and the end-of-frame one runs last.
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"next", "end"}));

    ran.clear();
    // With game time stopped, only the realtime delay can run out. The other call stays pending
    // and fires once the scale is back at 1.
    engine::Time::SetTimeScale(0);
    DeferredCalls::InvokeAfter(owner, 0.5f, [&] { ran.push_back("game"); });
    DeferredCalls::InvokeAfterRealtime(owner, 0.5f, [&] { ran.push_back("real"); });
    RunFor(1.0);
    EXPECT_EQ(ran, std::vector<std::string>{"real"});
    engine::Time::SetTimeScale(1);
    RunFor(1.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"real", "game"}));

    ran.clear();
    DeferredCalls::InvokeAfter(owner, 0.5f, [&] { ran.push_back("late"); });
    // Deactivating the owner drops the call for good. The second wait, after reactivation, shows
    // that it is neither resumed nor started over.
    go->SetActive(false);
    RunFor(1.0);
    go->SetActive(true);
    RunFor(1.0);
    EXPECT_TRUE(ran.empty());
}

}  // namespace
