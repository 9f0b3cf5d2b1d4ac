// What outside code does to the farmer: freezes around popups, rain and ads that keep its tool
// and animation for the unfreeze, the super-farmer show, the bike, the ground check that puts a
// lost farmer back at the start, and presses on the interface that do not reach the world.
#include <gtest/gtest.h>

#include <functional>

#include "actors/HumanSkin.h"
#include "core/GameController.h"
#include "engine/render/Screen.h"
#include "monetisation/AnalysticController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "tests/actors/ActorTest.h"
#include "world/Field.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::Vector3;
using AnimState = HumanController::AnimState;

namespace pf::test {
namespace {

class PlayerStateTest : public ActorTest {
protected:
    // The watering can in hand and its motion playing, as at work.
    void Watering() {
        Farmer().TakeTool(1);
        ASSERT_EQ(Farmer().CurAnimState(), AnimState::Watering);
    }
};

TEST_F(PlayerStateTest, UnfreezingGivesBackTheToolAndMotionOfTheFirstFreeze) {
    struct Case {
        const char* what;
        std::function<void(PlayerController&)> freeze;
        std::function<void(PlayerController&)> unfreeze;
    } cases[] = {
        {"a popup", [](PlayerController& p) { p.FreezePlayer(); }, [](PlayerController& p) { p.UnFreeze(); }},
        {"two popups, one after the other",
         [](PlayerController& p) {
             p.FreezePlayer();
             p.FreezePlayer();
         },
         [](PlayerController& p) { p.UnFreeze(); }},
        {"rain over a popup",
         [](PlayerController& p) {
             p.FreezePlayer();
             p.SetInRainMode(true);
         },
         [](PlayerController& p) { p.SetInRainMode(false); }},
        {"an ad offer", [](PlayerController& p) { p.SetIdleMode(true); }, [](PlayerController& p) { p.SetIdleMode(false); }},
    };
    StartOnLand();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Watering();
        c.freeze(Farmer());
        EXPECT_TRUE(Farmer().IsFreeze);
        EXPECT_EQ(Farmer().FieldTool, -1);
        // A frozen farmer's step does nothing: a drag does not move it.
        const Vector3 at = Where();
        Drag({1, 0}, 10);
        EXPECT_EQ(Where(), at);
        c.unfreeze(Farmer());
        EXPECT_FALSE(Farmer().IsFreeze);
        EXPECT_EQ(Farmer().FieldTool, 1);
        EXPECT_EQ(Farmer().CurAnimState(), AnimState::Watering);
        Farmer().TakeTool(-1);
    }
}

TEST_F(PlayerStateTest, RainAndAdOffersShowTheFarmerLookingUpOrIdleAndARiderOnItsBike) {
    StartOnLand();
    struct Case {
        bool riding;
        bool rain;
        AnimState shown;
    } cases[] = {{false, true, AnimState::Looking}, {true, true, AnimState::Biking},
                 {false, false, AnimState::Idle}, {true, false, AnimState::Biking}};
    for (const auto& c : cases) {
        Farmer().SetBikeState(c.riding);
        if (c.rain) Farmer().SetInRainMode(true);
        else Farmer().SetIdleMode(true);
        EXPECT_EQ(Farmer().CurAnimState(), c.shown) << c.riding << c.rain;
        if (c.rain) Farmer().SetInRainMode(false);
        else Farmer().SetIdleMode(false);
        EXPECT_FALSE(Farmer().IsFreeze);
    }
}

TEST_F(PlayerStateTest, TheBikeShowsUnderTheFarmerAndDropsAToolAtWork) {
    StartOnLand();
    HumanSkin* skin = Farmer().SkinInstance.Get();
    ASSERT_TRUE(skin && skin->Bike);
    EXPECT_FALSE(skin->Bike->activeSelf());
    Farmer().ToggleBike();
    EXPECT_TRUE(Farmer().IsOnbike());
    EXPECT_TRUE(skin->Bike->activeSelf());
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Biking);
    // Taking a tool gets the farmer off.
    Farmer().TakeTool(0);
    EXPECT_FALSE(Farmer().IsOnbike());
    EXPECT_FALSE(skin->Bike->activeSelf());
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Seeding);
}

TEST_F(PlayerStateTest, TheSuperFarmerShowEndsItsOwnFreezeButNotOneThatCameDuringIt) {
    // At work with the can on a field to water, with the power owned for good.
    TinyMap map;
    map.rows = {"SCS"};
    map.top = -3;
    StartTiny(map);
    FieldAt(1, -3)->CompleteState(Field::State::Seed, true);
    Put({7.5f, 0, -15}, 90);
    Watering();
    Step();
    ASSERT_TRUE(Farmer().IsWorking());
    Save()->UnlimitedPower = true;

    Farmer().EnableSuperFarmer(true, true);
    EXPECT_TRUE(Farmer().IsSuperFarmer);
    EXPECT_TRUE(Farmer().IsFreeze);
    RunFor(0.4);
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Idle);
    RunFor(0.1);
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Strong);
    RunFor(2.2);
    EXPECT_FALSE(Farmer().IsFreeze);
    EXPECT_EQ(Farmer().FieldTool, 1);
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Watering);
    // The golden tools are in hand now.
    EXPECT_EQ(Farmer().SkinInstance->Tools[1].Objs[0]->Name(), "GoldWaterCan");
    EXPECT_TRUE(Farmer().SkinInstance->Tools[1].Objs[0]->activeSelf());

    // The power ends with its product; the next show is frozen over by a popup opening
    // during it, which keeps the farmer frozen after the show until the popup closes.
    Save()->UnlimitedPower = false;
    Step();
    ASSERT_FALSE(Farmer().IsSuperFarmer);
    EXPECT_EQ(Farmer().SkinInstance->Tools[1].Objs[0]->Name(), "WaterCan");
    Save()->UnlimitedPower = true;
    Farmer().EnableSuperFarmer(true, true);
    RunFor(1);
    Farmer().FreezePlayer();
    RunFor(2);
    EXPECT_FALSE(Farmer().IsInSuperFarmerShow());
    EXPECT_TRUE(Farmer().IsFreeze);
    Farmer().UnFreeze();
    EXPECT_FALSE(Farmer().IsFreeze);
    EXPECT_EQ(Farmer().FieldTool, 1);
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Watering);
}

TEST_F(PlayerStateTest, ThreeMissedGroundChecksInARowPutTheFarmerBackAtTheStart) {
    StartOnLand();
    const Vector3 start = worlds->CurrentWorld()->PlayerStartPos;
    // Off every parcel: no ground under the farmer. Checks come 2 s after the start, then
    // every 2 to 3 s.
    const Vector3 lost{3, 0, 40};
    Put(lost);
    RunFor(5.9);
    EXPECT_EQ(Farmer().BoundStrikes(), 2);
    EXPECT_EQ(Where(), lost);
    RunFor(2.2);
    EXPECT_EQ(Farmer().BoundStrikes(), 0);
    EXPECT_NEAR(Where().x, start.x, 1e-4f);
    EXPECT_NEAR(Where().z, start.z, 1e-4f);

    // Two misses, then ground again: the count starts over and nothing happens.
    EndScene(true);
    StartOnLand();
    Put(lost);
    RunFor(5.9);
    ASSERT_EQ(Farmer().BoundStrikes(), 2);
    const Vector3 back{0, 0, -15};
    Put(back);
    RunFor(2.2);
    EXPECT_EQ(Farmer().BoundStrikes(), 0);
    EXPECT_EQ(Where(), back);
}

TEST_F(PlayerStateTest, APressOnTheInterfaceDoesNotStartTheStick) {
    StartOnLand();
    engine::Ui::Install();
    engine::Screen::SetSizeFromWindow(540, 960);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* panel = engine::GameObject::Create("Panel", canvas->transform());
    panel->AddComponent<engine::RectTransform>()->SetSizeDelta({540, 960});
    panel->AddComponent<engine::Image>();
    Step();
    const Vector3 at = Where();
    Drag({1, 0}, 10);
    EXPECT_EQ(Where(), at);
    // Without the panel the same press walks.
    panel->SetActive(false);
    Step();
    Drag({1, 0}, 10);
    EXPECT_GT(Where().x, at.x + 1);
}

TEST_F(PlayerStateTest, TheMiniGamesWalkTheFarmerToTheTreeAndToTheFishingPlace) {
    StartOnLand();
    const int trees = AnalysticController::TreeAmount();
    // The tree stands 3 units to the right: the farmer runs to 0.8 from it, facing it.
    Farmer().StartShakingTree({6, 2, -15});
    EXPECT_FALSE(Farmer().JoinedTree);
    EXPECT_EQ(AnalysticController::TreeAmount(), trees + 1);
    EXPECT_NEAR(Farmer().VisualRoot->EulerAngles().y, 90, 1e-3f);
    RunFor(0.5);
    EXPECT_FALSE(Farmer().JoinedTree);
    RunFor(0.15);
    EXPECT_TRUE(Farmer().JoinedTree);
    EXPECT_NEAR(Where().x, 5.2f, 1e-3f);
    EXPECT_NEAR(Where().y, 0, 1e-4f);
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Tree);
    EXPECT_EQ(Farmer().Rigidbody->Constraints, engine::RigidbodyConstraints::FreezeAll);
    // A drag does nothing while shaking; the end gives the stick back.
    Drag({-1, 0}, 10);
    EXPECT_NEAR(Where().x, 5.2f, 1e-3f);
    Farmer().StopShaking();
    EXPECT_EQ(Farmer().Rigidbody->Constraints, engine::RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Idle);
    Drag({-1, 0}, 10);
    EXPECT_LT(Where().x, 4);

    // Fishing: off the bike, turned to the place's angle, then called back on arrival.
    Farmer().SetBikeState(true);
    bool arrived = false;
    Farmer().StartFishing({1, 0, -16}, 30, [&] { arrived = true; });
    EXPECT_FALSE(Farmer().IsOnbike());
    EXPECT_NEAR(Farmer().VisualRoot->EulerAngles().y, 330, 1e-3f);
    RunFor(0.65);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(Where(), Vector3(1, 0, -16));
    EXPECT_EQ(Farmer().Animator->GetFloat("Speed"), 0);
    EXPECT_TRUE(Farmer().Rigidbody->IsKinematic);
}

}  // namespace
}  // namespace pf::test
