// The fish of the underwater school: wandering inside its box, blending onto the hook, and
// jerking about it less the tighter the line.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "minigames/Fish.h"
#include "tests/support/EngineTest.h"

using engine::Vector3;

namespace pf::test {
namespace {

class FishTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the random draws repeat from run to run.
        engine::Random::InitState(5);
    }
    Fish* MakeFish(const engine::Bounds& box) {
        auto* fish = engine::GameObject::Create("Fish")->AddComponent<Fish>();
        fish->Init(box);
        return fish;
    }
    const engine::Bounds box{Vector3(0, -2.5f, 0), Vector3(3.25f, 5, 3.25f)};
};

TEST_F(FishTest, TheNoiseStaysWithinItsOctavesAndAnUnhookedFishWithinReachOfItsBox) {
    // Three octaves of amplitude 1, 0.5 and 0.25 around 0.
    float lowest = 0, highest = 0;
    for (int i = 0; i < 2000; ++i) {
        const float v = Fish::fbm(i * 0.037f, 17.0f + i % 7);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Each octave reaches half its amplitude either way: (1 + 0.5 + 0.25) / 2 = 0.875. The two
    // checks after the bounds are needed because a constant 0 would pass these.
    EXPECT_GE(lowest, -0.875f);
    EXPECT_LE(highest, 0.875f);
    EXPECT_LT(lowest, -0.05f);
    EXPECT_GT(highest, 0.05f);

    Fish* fish = MakeFish(box);
    Vector3 first;
    for (int i = 0; i < 600; ++i) {
        Step();
        const Vector3 at = fish->transform()->Position();
        if (i == 0) first = at;
        const Vector3 d = at - box.center;
        // The noise bound scaled by the box gives the reach from its centre: 0.875 * 3.25 = 2.84
        // sideways and 0.875 * 5 = 4.375 up or down, plus a rounding margin.
        EXPECT_LE(std::fabs(d.x), 0.875f * 3.25f + 1e-3f);
        EXPECT_LE(std::fabs(d.y), 0.875f * 5 + 1e-3f);
        EXPECT_LE(std::fabs(d.z), 0.875f * 3.25f + 1e-3f);
        // The position is exactly the wander point for the current time times the speed, with no
        // smoothing in between.
        EXPECT_EQ(at, fish->WanderPoint(engine::Time::Now() * fish->speed));
    }
    EXPECT_GT((fish->transform()->Position() - first).Magnitude(), 0.05f) << "it swims";
}

TEST_F(FishTest, AHookedFishBlendsOntoTheHookAndJerksLessTheTighterTheLine) {
    auto* hook = engine::GameObject::Create("Hook")->transform();
    hook->SetPosition(Vector3(1, -5, 0.5f));
    struct Case {
        float tension;
        float reach;  // the farthest it may stray from the hook
    } cases[] = {{1, 1e-3f}, {0.5f, 0.5f * 4 * 0.875f * 1.5f}, {0, 4 * 0.875f * 1.5f}};
    // The reach shrinks with 1 - tension: 4 * 0.875 * 1.5 = 5.25 on a slack line, 2.625 at half
    // tension, and just a rounding margin at full tension.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tension);
        Fish* fish = MakeFish(box);
        fish->LineTension = c.tension;
        Step();
        fish->Hook(hook);
        EXPECT_FLOAT_EQ(fish->HookRatio(), 0) << "it still wanders as it bites";
        RunFor(0.5);
        EXPECT_GT(fish->HookRatio(), 0.3f);
        EXPECT_LT(fish->HookRatio(), 0.9f);
        RunFor(0.6);
        EXPECT_FLOAT_EQ(fish->HookRatio(), 1);
        // Measured once the ratio is 1; earlier the fish is still partly on its wandering path,
        // which would add to the distance.
        float farthest = 0;
        for (int i = 0; i < 300; ++i) {
            Step();
            farthest = std::max(farthest, (fish->transform()->Position() - hook->Position()).Magnitude());
        }
        EXPECT_LE(farthest, c.reach);
        // With a hooked fish the line ends at its mouth; without a mouth, at the fish.
        EXPECT_EQ(fish->GetHookVisualPos(), fish->transform()->Position());
        fish->IsCaugth = true;
        const Vector3 caught = fish->transform()->Position();
        RunFor(0.5);
        EXPECT_EQ(fish->transform()->Position(), caught) << "a caught fish stops moving";
        // Each case makes its own fish on the shared hook, so this one goes before the next comes.
        engine::Object::Destroy(fish->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace pf::test
