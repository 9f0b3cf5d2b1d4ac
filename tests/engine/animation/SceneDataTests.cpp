/*
 * Builds an object from scene JSON and checks that its Animator and Animation components find
 * their controller and clip by resource path. The resources are put in memory under those paths
 * before the build, because the components are already expected to be in their state and playing
 * when it returns, with no frame stepped.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/animation/AnimationTest.h"

using namespace engine;

namespace pf::test {
namespace {

TEST_F(AnimationTest, AnimatorsAndAnimationsComeFromSceneData) {
    Resources::Put<AnimatorController>("Animators/Owl", Controller(R"({"layers": [{"states": [{"name": "Idle C"}]}]})"));
    Resources::Put<AnimationClip>("Clips/Flap", Clip(R"({"name": "Flap", "length": 1, "wrapMode": "Loop"})"));
    auto node = ParseJson(R"({"name": "Owl", "components": [
        {"type": "Animator", "Controller": "Animators/Owl", "Speed": 2},
        {"type": "Animation", "Clips": ["Clips/Flap"], "PlayAutomatically": true}]})");
    ASSERT_TRUE(node);
    GameObject* owl = SceneFile::Build(*node, nullptr, "test");
    ASSERT_TRUE(owl);
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
    auto* animator = owl->GetComponent<Animator>();
    ASSERT_TRUE(animator && animator->GetController());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle C"));
    EXPECT_FLOAT_EQ(animator->Speed, 2.0f);
    // The data gives no DefaultClip, yet the one listed clip must be playing.
    EXPECT_TRUE(owl->GetComponent<Animation>()->IsPlaying("Flap"));
    Resources::UnloadAll();
}

}  // namespace
}  // namespace pf::test
