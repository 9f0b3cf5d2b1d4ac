/*
 * Checks how the Animation component plays named clips: when a wrap mode ends a clip, what
 * repeated and unknown plays do, how a cross-fade shares out the pose, and how events and
 * automatic start work. The fixture builds one object with three clips written as JSON; the tests
 * move it by hand through Advance and then read its transform. The last test also steps whole
 * frames, to drive a component that starts when its object is enabled.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/res/Resources.h"
#include "tests/engine/animation/AnimationTest.h"

using namespace engine;

namespace pf::test {
namespace {

class LegacyAnimation : public AnimationTest {
protected:
    Animation* anim = nullptr;
    void SetUp() override {
        AnimationTest::SetUp();
        auto* go = GameObject::Create("sign");
        anim = go->AddComponent<Animation>();
        // Each clip drives a different property (scale, rotation, position), so the transform
        // tells which clip is at work. Pop's event sits on its last key, at 0.5 s.
        anim->AddClip(Clip(R"({"name": "Pop", "wrapMode": "Once", "curves": [{"path": "", "property": "scale",
                                 "keys": [[0, 0.3, 0.3, 0.3], [0.5, 1, 1, 1]]}],
                               "events": [{"time": 0.5, "function": "Popped", "string": "done"}]})"));
        anim->AddClip(Clip(R"({"name": "Spin", "wrapMode": "Loop", "length": 1, "curves": [{"path": "", "property": "rotation",
                                 "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}]})"));
        anim->AddClip(Clip(R"({"name": "Hold", "wrapMode": "ClampForever", "curves": [{"path": "", "property": "position",
                                 "keys": [[0, 0, 0, 0], [1, 0, 3, 0]]}]})"));
    }
    float Scale() const { return anim->transform()->LocalScale().x; }
};

TEST_F(LegacyAnimation, WrapModesDecideWhenAClipStops) {
    ASSERT_TRUE(anim->Play("Pop"));
    // Halfway between the keys: 0.3 + 0.7 * (0.25 / 0.5) = 0.65.
    anim->Advance(0.25f);
    EXPECT_NEAR(Scale(), 0.65f, 1e-5f);
    EXPECT_TRUE(anim->IsPlaying("Pop"));
    anim->Advance(0.3f);  // past the end: the end pose, then stopped
    EXPECT_NEAR(Scale(), 1.0f, 1e-5f);
    EXPECT_FALSE(anim->IsPlaying());

    anim->Play("Spin");
    // 1.25 s wraps to 0.25 s of the second turn, and 90 * 0.25 = 22.5 degrees.
    anim->Advance(1.25f);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    EXPECT_NEAR(anim->transform()->LocalRotation().EulerAngles().y, 22.5f, 1e-2f);

    anim->Play("Hold");  // stops Spin
    EXPECT_FALSE(anim->IsPlaying("Spin"));
    anim->Advance(2);
    EXPECT_TRUE(anim->IsPlaying("Hold"));
    EXPECT_NEAR(anim->transform()->LocalPosition().y, 3.0f, 1e-5f);
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(LegacyAnimation, PlayKeepsAPlayingClipGoingAndUnknownNamesFail) {
    anim->Play("Spin");
    anim->Advance(0.5f);
    // Playing a clip that already runs must not rewind it: the time stays 0.5.
    anim->Play("Spin");
    EXPECT_FLOAT_EQ(anim->GetTime("Spin"), 0.5f);
    ScopedLogCapture log;
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(log.Contains("no clip 'Nope'"));
    EXPECT_TRUE(anim->IsPlaying("Spin"));
}

TEST_F(LegacyAnimation, CrossFadeHandsOverBetweenClips) {
    anim->Play("Hold");
    anim->Advance(1);  // y = 3
    anim->CrossFade("Spin", 0.2f);
    EXPECT_TRUE(anim->IsPlaying("Hold"));
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    // Halfway through the 0.2 s fade Hold weighs 0.5. Spin has no position curve to add, so y is 3
    // * 0.5 = 1.5.
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->IsPlaying("Hold"));
    EXPECT_NEAR(anim->transform()->LocalPosition().y, 1.5f, 1e-4f);  // half of Hold's pose left
    anim->Advance(0.1f);
    EXPECT_FALSE(anim->IsPlaying("Hold"));
    EXPECT_TRUE(anim->IsPlaying("Spin"));
}

TEST_F(LegacyAnimation, EventsAndPlayingAutomatically) {
    auto* handlers = anim->gameObject()->AddComponent<AnimationEventHandlers>();
    std::vector<std::string> got;
    handlers->Add("Popped", [&](const AnimationEvent& e) { got.push_back(e.stringParameter); });
    anim->Play("Pop");
    anim->Advance(0.4f);
    EXPECT_TRUE(got.empty());
    // 0.4 + 0.4 passes the event and the clip's end together, so the event must fire in the same
    // advance that stops the clip.
    anim->Advance(0.4f);
    EXPECT_EQ(got, std::vector<std::string>{"done"});

    // Clips by resource path, started when the object is enabled.
    Resources::Put<AnimationClip>("Clips/Pop", Clip(R"({"name": "Pop", "length": 0.5})"));
    Resources::Put<AnimationClip>("Clips/Spin", Clip(R"({"name": "Spin", "length": 1, "wrapMode": "Loop"})"));
    auto* go = GameObject::Create("coin");
    // Kept inactive during set-up, so that enabling finds Clips and DefaultClip already filled in.
    go->SetActive(false);
    auto* a = go->AddComponent<Animation>();
    a->Clips = {"Clips/Pop", "Clips/Spin"};
    a->DefaultClip = "Spin";
    go->SetActive(true);
    EXPECT_EQ(a->ClipCount(), 2);
    EXPECT_TRUE(a->IsPlaying("Spin"));
    Step(30);
    EXPECT_NEAR(a->GetTime("Spin"), 0.5f, 1e-4f);
    Resources::UnloadAll();
}

}  // namespace
}  // namespace pf::test
