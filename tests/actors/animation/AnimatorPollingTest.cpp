// Animator state changes as callbacks, found by looking at each layer every physics step; and the
// sway of crops a walker passes through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/AnimatorAnimationEventExtension.h"
#include "actors/AnimatorPolling.h"
#include "actors/CropMover.h"
#include "actors/StuffMover.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/json/Json.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "tests/support/farm/FarmTest.h"
#include "world/WorldLayers.h"

using engine::Vector3;

namespace pf::test {
namespace {

using E = AnimationEventType;

// Runs a two-layer animator through fades and direct switches and checks the exact, ordered list
// of state-change callbacks that result. SetUp subscribes to four moments each of A, B and C on
// layer 0, and each callback appends a label to heard. A test starts a change on the animator,
// steps, then compares heard; the list only grows, so it is cleared between phases. The crop test
// at the end does not use this fixture: it checks the objects StuffMover::Init puts around a crop,
// then their lean and return.
class AnimatorPollingTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        auto j = engine::ParseJson(R"({"layers": [
            {"name": "Base Layer", "defaultState": "A", "states": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
            {"name": "Work", "states": [{"name": "TopIdle"}, {"name": "Irrigate"}]}]})",
                                   "polling test");
        engine::GameObject* go = engine::GameObject::Create("Skin");
        animator = go->AddComponent<engine::Animator>();
        animator->SetController(engine::AnimatorController::Parse(*j, "polling test"));
        go->AddComponent<AnimatorPolling>();
        for (const char* state : {"A", "B", "C"})
            for (E e : {E::STATE_ENTER, E::STATE_END, E::STATE_ENTER_TRANSITION_END, E::STATE_EXIT_TRANSITION_START})
                Listen(state, e, 0);
        // This step lets the poller take note of the starting states; whatever it reports
        // meanwhile is dropped, so tests begin with an empty list.
        Step();
        heard.clear();
    }
    void Listen(const std::string& state, E e, int layer, const std::string& tag = "") {
        // Indexed by the enum's numeric value, so the order here has to match AnimationEventType,
        // and a value added there needs a label here.
        static const char* names[] = {"enter", "end", "enter-transition-end", "exit-transition-start"};
        const std::string what = state + " " + names[static_cast<int>(e)] + tag;
        AnimatorAnimationEventExtension::AddEvent(*animator, state, e, [this, what](engine::Animator&) { heard.push_back(what); },
                                                  layer);
    }

    engine::Animator* animator = nullptr;
    std::vector<std::string> heard;
};

TEST_F(AnimatorPollingTest, AFadeRaisesItsStartAndItsEndAtTheStepsThatSeeThem) {
    animator->CrossFade("B", 0.25f, 0);
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"A exit-transition-start", "B enter"}));
    heard.clear();
    // At 60 steps a second the 0.25 s fade takes 15 steps: 11 have passed after this call and 21
    // after the next, so the end falls in the second batch.
    Step(10);
    EXPECT_TRUE(heard.empty());
    Step(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"A end", "B enter-transition-end"}));
}

TEST_F(AnimatorPollingTest, ASwitchWithoutAFadeLeavesAndEntersInOneStep) {
    animator->Play("C", 0);
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"A end", "C enter"}));
    // Entered and left between two steps: nothing.
    heard.clear();
    animator->Play("B", 0);
    animator->Play("C", 0);
    // The layer was in C at the last step and is in C again now, so there is no change to see and
    // the visit to B goes unheard.
    Step();
    EXPECT_TRUE(heard.empty());
}

TEST_F(AnimatorPollingTest, SubscriptionsToOneMomentRunInTheOrderMadeOnTheirOwnLayer) {
    Listen("Irrigate", E::STATE_ENTER, 1, " first");
    Listen("Irrigate", E::STATE_ENTER, 1, " second");
    // Layer 0 has no state called Irrigate; matching by name alone, without the layer, would add a
    // third entry.
    Listen("Irrigate", E::STATE_ENTER, 0, " on the wrong layer");
    animator->Play("Irrigate", 1);
    Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"Irrigate enter first", "Irrigate enter second"}));
}

}  // namespace
}  // namespace pf::test


namespace pf::test {
namespace {

// A crop model with a capsule, swaying away from a walker that passes through it.
TEST_F(FarmTest, ACropsSwayRigLeansAwayFromAWalkerAndSpringsBack) {
    engine::GameObject* parcel = engine::GameObject::Create("Parcel");
    engine::GameObject* crop = engine::GameObject::Create("Corn", parcel->transform());
    crop->transform()->SetPosition({2, 0.5f, 0});
    crop->transform()->SetLocalScale({2, 1, 1});
    auto* capsule = crop->AddComponent<engine::CapsuleCollider>();
    capsule->Radius = 0.3f;
    capsule->Height = 1;
    capsule->Center = {0.1f, 0.5f, 0};
    auto* mover = crop->AddComponent<StuffMover>();
    mover->mult = 50;
    // Init puts the crop under two more objects, from the top down Parcel, Corn_root,
    // Corn_rotated_root, Corn, so the crop's parent is read only afterwards.
    engine::Transform* base = mover->Init();
    ASSERT_TRUE(base);
    EXPECT_EQ(base->gameObject()->Name(), "Corn_root");
    EXPECT_EQ(base->parent(), parcel->transform());
    EXPECT_EQ(base->Position(), Vector3(2, 0, 0));
    EXPECT_EQ(base->gameObject()->Layer(), WorldLayers::CropMove);
    engine::Transform* pivot = crop->transform()->parent();
    EXPECT_EQ(pivot->gameObject()->Name(), "Corn_rotated_root");
    EXPECT_EQ(pivot->parent(), base);
    auto* trigger = base->gameObject()->GetComponent<engine::CapsuleCollider>();
    ASSERT_TRUE(trigger);
    EXPECT_TRUE(trigger->IsTrigger);
    // The x scale of 2 turns radius 0.3 into 0.6 and centre x 0.1 into 0.2. The height doubles as
    // well although the y scale is 1, while centre y stays 0.5.
    EXPECT_FLOAT_EQ(trigger->Radius, 0.6f);
    EXPECT_FLOAT_EQ(trigger->Height, 2);
    EXPECT_EQ(trigger->Center, Vector3(0.2f, 0.5f, 0));
    EXPECT_FALSE(capsule->enabled());
    EXPECT_EQ(base->gameObject()->GetComponent<CropMover>()->mult, 50);

    // A walker stands inside just beside it: the crop leans, at most 80 degrees a second.
    engine::GameObject* walker = engine::GameObject::Create("Walker");
    walker->transform()->SetPosition({2.3f, 0.5f, 0});
    walker->AddComponent<engine::Rigidbody>()->IsKinematic = true;
    walker->AddComponent<engine::SphereCollider>()->Radius = 0.2f;
    Step(31);
    const float lean = engine::Quaternion::Angle(pivot->LocalRotation(), engine::Quaternion::Identity());
    EXPECT_GT(lean, 5);
    // 31 steps at 60 a second allow 80 * 31 / 60 = 41.3 degrees; the extra half degree is slack.
    EXPECT_LE(lean, 80.0f * 31 / 60 + 0.5f);
    // Gone: back upright.
    walker->transform()->SetPosition({20, 0.5f, 0});
    RunFor(1);
    EXPECT_LT(engine::Quaternion::Angle(pivot->LocalRotation(), engine::Quaternion::Identity()), 0.5f);
}

}  // namespace
}  // namespace pf::test
