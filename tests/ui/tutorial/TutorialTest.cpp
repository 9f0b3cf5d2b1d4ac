// The first world's tutorial in a small world of its own: which step runs, where the arrow
// points for what the farm holds, the arrow's stand and its pause after a change, the hand
// overlay, and the farmer's press that hides the hand.
#include <gtest/gtest.h>

#include <string>

#include "actors/PlayerController.h"
#include "core/FarmSave.h"
#include "core/GameController.h"
#include "engine/animation/Animator.h"
#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneFile.h"
#include "tests/actors/ActorTest.h"
#include "tests/support/UiInput.h"
#include "ui/GameGuideController.h"
#include "ui/PopUpInfo.h"
#include "ui/TutoArrow.h"
#include "ui/TutoManager.h"
#include "ui/TutoPlug.h"
#include "ui/UIController.h"
#include "ui/UnlockSkinTuto.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/Tree.h"

using engine::Vector3;

namespace pf::test {
namespace {

// One row of the farm, left to right: the merchant's land, an open Corn field, a locked Corn
// field (the first step), a locked barn (the second), locked land (the third); below the field,
// a locked apple tree.
TinyMap TutorialMap() {
    TinyMap map;
    map.rows = {"SCc..", " S. ."};
    map.left = -1;
    map.top = -2;
    map.merchants[{-1, -2}] = {"Corn", "Apple"};
    TinyBarn barn;
    barn.workers = {{0, -2}};
    map.barns[{2, -2}] = barn;
    map.contents[{3, -3}] = "Tree_Apple";
    map.cycles["Apple"] = 600;  // no fruit grows back while a test looks
    return map;
}

std::string P(int x, int y) { return "Farm_1/Parcel_" + std::to_string(x) + "_" + std::to_string(y); }

class TutorialTest : public ActorTest {
protected:
    // The world with its tutorial; `steps` names the step parcels ("" for an entry naming none).
    void StartTutorial(const std::vector<std::string>& steps = {P(1, -2), P(2, -2), P(3, -2)}) {
        engine::Json world = TinyWorld(TutorialMap(), "Tiny");
        engine::Json plug{{"type", "TutoPlug"},
                          {"TutoParcels", engine::Json::array()},
                          {"ResourceParcels", engine::Json::array({P(0, -2), P(1, -2), P(3, -3)})},
                          {"TutoTree", P(3, -3) + "/VisualRoot/Assets/Tree_Apple_3_-3"},
                          {"TutoBarn", P(2, -2) + "/VisualRoot/Assets/Barn_2_-2"},
                          {"MerchantParcel", P(-1, -2)},
                          {"CornData", "Corn"}};
        for (const auto& s : steps) plug["TutoParcels"].push_back(s.empty() ? engine::Json() : engine::Json(s));
        world["components"].push_back(plug);
        PutWorld("Tiny", world);
        Start({"Tiny"});
        tuto = scene.tutorial;
        ASSERT_TRUE(tuto && tuto->Plug());
        arrow = tuto->TutoArrow.Get();
        ASSERT_TRUE(arrow);
    }
    // Buys a parcel outright, as the last coin paid in does.
    void Buy(int x, int y) {
        Parcel* p = ParcelAt(x, y);
        ASSERT_TRUE(p && p->IsLocked);
        p->SetWalletAmount(p->UnlockPriceWithInflation());
        p->CheckUnlock(false);
        ASSERT_FALSE(p->IsLocked);
    }
    engine::Transform* Aimed() {
        Step();
        return arrow->Target();
    }
    engine::Transform* Of(int x, int y) { return ParcelAt(x, y)->transform(); }

    TutoManager* tuto = nullptr;
    TutoArrow* arrow = nullptr;
};

TEST_F(TutorialTest, TheStepIsTheFirstLockedParcelAndTheLastUnlockEndsTheTutorialForGood) {
    engine::ScopedLogCapture log;
    StartTutorial();
    EXPECT_EQ(tuto->TutoTargetParcel.Get(), ParcelAt(1, -2));
    EXPECT_EQ(Save()->LastTutoStep, 0);
    EXPECT_TRUE(tuto->IsInTutorial());
    EXPECT_TRUE(log.Contains("[Tuto] Next target is: Parcel_1_-2"));

    Buy(1, -2);
    EXPECT_EQ(tuto->TutoTargetParcel.Get(), ParcelAt(2, -2));
    EXPECT_EQ(Save()->LastTutoStep, 1);
    // The barn's parcel bought is not the step done: hiring its worker is.
    Buy(2, -2);
    EXPECT_EQ(tuto->TutoTargetParcel.Get(), ParcelAt(2, -2));
    HireInRecord(*ParcelAt(2, -2)->Barn.Get());
    tuto->ChoseNextTarget();
    EXPECT_EQ(tuto->TutoTargetParcel.Get(), ParcelAt(3, -2));
    EXPECT_EQ(Save()->LastTutoStep, 2);
    EXPECT_FALSE(Save()->TutoFinished);

    Buy(3, -2);
    EXPECT_TRUE(Save()->TutoFinished);
    EXPECT_FALSE(tuto->IsInTutorial());
    EXPECT_EQ(Save()->LastTutoStep, 2);
    EXPECT_EQ(Aimed(), nullptr);
    EXPECT_TRUE(log.Contains("[Tuto] Next target is: none"));

    // A later start skips the tutorial.
    EndScene();
    StartTutorial();
    EXPECT_FALSE(tuto->IsInTutorial());
    EXPECT_TRUE(Save()->TutoFinished);
}

TEST_F(TutorialTest, AStepNamingNoParcelStopsThePointingWithoutFinishingAndTheNextStartTriesAgain) {
    StartTutorial({P(1, -2), ""});
    Buy(1, -2);
    EXPECT_FALSE(tuto->IsInTutorial());
    EXPECT_FALSE(Save()->TutoFinished);
    EXPECT_EQ(Save()->LastTutoStep, 1);
    EXPECT_EQ(Aimed(), nullptr);
    EndScene();
    StartTutorial({P(1, -2), ""});
    EXPECT_TRUE(tuto->isInitWithTuto);
    EXPECT_FALSE(Save()->TutoFinished);
    EXPECT_EQ(Save()->LastTutoStep, 1);
}

TEST_F(TutorialTest, TheArrowLeadsToTheFieldThenTheMerchantThenTheStepItCanPayFor) {
    StartTutorial();
    Field* field = FieldAt(0, -2);
    ASSERT_TRUE(field);
    // Nothing in hand and no coins: work the field, the arrow over its sign.
    EXPECT_EQ(Aimed(), Of(0, -2));
    EXPECT_TRUE(tuto->TargetField);
    EXPECT_EQ(arrow->OverridePoint(), field->GetSignPosition());
    // A harvest in hand and the field back to seeds: sell it.
    game->AddToInventory(Crop("Corn"), 20, false);
    EXPECT_EQ(Aimed(), Of(-1, -2));
    EXPECT_FALSE(tuto->TargetField);
    // Coins enough for the step, even with corn still to sell.
    game->SetCurrency(30, 0);
    EXPECT_EQ(Aimed(), Of(1, -2));
    EXPECT_FALSE(tuto->TargetTreeOrBarn());
    // Short of it again, with corn in hand: back to the merchant.
    game->SetCurrency(29, 0);
    EXPECT_EQ(Aimed(), Of(-1, -2));
}

TEST_F(TutorialTest, ARipeTutorialTreeComesFirstAndAnUnhiredBarnWaitsForCoins) {
    struct Case {
        const char* what;
        float treeRatio;  // the tutorial tree's fruit once bought; below 0: not bought
        bool barnOpen;    // the barn's parcel bought, its worker not hired
        int coins;
        GridXY expected;
        bool treeOrBarn;
    };
    const Case cases[] = {
        {"a full tree before the step", 1.0f, false, 500, {3, -3}, true},
        {"a tree with 5 of its 6 fruits leaves the step", 0.9f, false, 500, {1, -2}, false},
        {"an open barn without its worker, coins for it", -1, true, 14, {2, -2}, true},
        {"an open barn, too few coins: the best field", -1, true, 13, {0, -2}, false},
        {"an open barn, too few coins: a tree with 4 of 6 fruits first", 0.7f, true, 0, {3, -3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartTutorial();
        if (c.barnOpen) {
            Buy(1, -2);
            Buy(2, -2);
        }
        if (c.treeRatio >= 0) {
            Buy(3, -3);
            ParcelAt(3, -3)->Tree->SetFruitsRatio(c.treeRatio);
            RunFor(3);  // the fruit grows onto the branches
        }
        game->SetCurrency(c.coins, 0);
        EXPECT_EQ(Aimed(), Of(c.expected.first, c.expected.second));
        EXPECT_EQ(tuto->TargetTreeOrBarn(), c.treeOrBarn);
        EndScene(true);
    }
}

TEST_F(TutorialTest, TheArrowStandsOverANearTargetLiesFlatTowardAFarOneAndPausesAfterAChange) {
    StartOnLand();
    auto* made = engine::SceneFile::InstantiateTemplate("Actors/TutoArrow");
    ASSERT_TRUE(made);
    auto* own = made->GetComponent<TutoArrow>();
    engine::Transform* visual = own->VisualRoot.Get();
    engine::Transform* pointer = own->ArrowRoot.Get();
    auto* near = engine::GameObject::Create("Near");
    auto* far = engine::GameObject::Create("Far");
    Put(Vector3(3, 0, -15));
    near->transform()->SetPosition(Vector3(7, 0, -15));   // 4 away in x
    far->transform()->SetPosition(Vector3(3, 0, -5.9f));  // 9.1 away in depth only

    own->SetTarget(near->transform());
    Step();
    EXPECT_TRUE(own->InCoolDown());
    EXPECT_FALSE(visual->gameObject()->activeSelf());
    RunFor(1.9);
    own->SetTarget(near->transform());  // the same target: no new pause
    RunFor(0.3);
    EXPECT_FALSE(own->InCoolDown());
    EXPECT_TRUE(visual->gameObject()->activeSelf());
    EXPECT_TRUE(own->Visible());
    EXPECT_EQ(visual->Position(), near->transform()->Position());
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_GE(pointer->LocalPosition().y, own->PointingHeightMin - 1e-4f);
        EXPECT_LE(pointer->LocalPosition().y, own->PointingHeightMax + 1e-4f);
    }

    own->SetTarget(far->transform());
    Step();
    EXPECT_FALSE(visual->gameObject()->activeSelf());
    RunFor(2.1);
    EXPECT_TRUE(visual->gameObject()->activeSelf());
    EXPECT_FALSE(own->Visible());
    const Vector3 at = visual->Position();
    EXPECT_NEAR(at.x, 3, 1e-3);
    EXPECT_NEAR(at.y, 0.5, 1e-3);
    EXPECT_NEAR(at.z, -15 + own->TargetingDistance, 1e-3);
    EXPECT_EQ(pointer->LocalPosition(), Vector3::Zero());
    // Flat, its tip ahead toward the target.
    const Vector3 tip = pointer->Rotation() * Vector3(0, -1, 0);
    EXPECT_NEAR(tip.z, 1, 1e-3);

    own->SetTarget(nullptr);
    Step();
    EXPECT_FALSE(visual->gameObject()->activeSelf());
}

TEST_F(TutorialTest, TheHandShowsItsGesturesAndADelayedTapThatHidingCancels) {
    StartOnLand();
    TutoManager* t = scene.tutorial;
    ASSERT_TRUE(t);
    engine::GameObject* hand = t->Hand.Get();
    engine::GameObject* root = t->TutoHandRoot.Get();
    engine::GameObject* ripple = t->TapFeedback.Get();
    auto* animator = t->gameObject()->GetComponent<engine::Animator>();
    ASSERT_TRUE(hand && root && ripple && animator);

    t->ShowUIHand(Vector3(200, 300, 0), 0.5f);
    t->HideUIHand();
    RunFor(1);
    EXPECT_FALSE(hand->activeSelf());

    t->ShowUIHand(Vector3(200, 300, 0), 0.5f);
    RunFor(0.3);
    EXPECT_FALSE(hand->activeSelf());
    RunFor(0.3);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_EQ(hand->transform()->Position(), Vector3(200, 300, 0));
    EXPECT_TRUE(animator->enabled());
    t->HideUIHand();
    EXPECT_FALSE(hand->activeSelf());

    t->ShowTutoHand(TutoManager::TutoState::TapTap);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_TRUE(ripple->activeSelf());
    t->HideTutoHand();
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(ripple->activeSelf());
    EXPECT_EQ(hand->transform()->LocalPosition(), Vector3(-900, 0, 0));
    EXPECT_EQ(t->CurrentTutoState, TutoManager::TutoState::None);
    EXPECT_FALSE(animator->enabled());
}

TEST_F(TutorialTest, TheFarmersPressHidesTheHandOutsideMiniGames) {
    StartOnLand();
    TutoManager* t = scene.tutorial;
    t->ShowTutoHand(TutoManager::TutoState::Infinity);
    game->IsInMiniGame = true;
    Drag(engine::Vector2(0.5f, 0), 5);
    EXPECT_EQ(t->CurrentTutoState, TutoManager::TutoState::Infinity);
    game->IsInMiniGame = false;
    Drag(engine::Vector2(0.5f, 0), 5);
    EXPECT_EQ(t->CurrentTutoState, TutoManager::TutoState::None);
    EXPECT_FALSE(t->TutoHandRoot->activeSelf());
}

TEST_F(TutorialTest, TheSkinLessonAsksThenPointsAtALookAlikeShopButtonThatOpensTheSkins) {
    engine::ScopedLogCapture log;
    StartOnLand();
    UIController* ui = scene.ui;
    UnlockSkinTuto* lesson = ui->UnlockSkinTuto.Get();
    ASSERT_TRUE(lesson);
    engine::GameObject* fake = lesson->ShopButton.Get();
    ui->ShowUnlockSkinTuto();
    Step();
    EXPECT_TRUE(lesson->VisualRoot->activeSelf());
    EXPECT_FALSE(fake->activeSelf());
    EXPECT_TRUE(Farmer().IsFreeze);
    PopUpInfo* box = ui->GetComponentInChildren<PopUpInfo>();
    ASSERT_TRUE(box && box->AcceptButton);
    EXPECT_FALSE(box->DeclineButton->gameObject()->activeInHierarchy());
    ASSERT_TRUE(PressButton(*box->AcceptButton));
    RunFor(0.5);
    EXPECT_TRUE(log.Contains("Popup Clicked"));
    EXPECT_TRUE(fake->activeInHierarchy());
    EXPECT_TRUE(lesson->HandRootRT->gameObject()->activeInHierarchy());
    // The look-alike stands on the shop button.
    EXPECT_EQ(fake->transform()->Position(), ui->ShopButton->transform()->Position());
    ASSERT_TRUE(PressButton(*fake));
    EXPECT_FALSE(lesson->VisualRoot->activeSelf());
    EXPECT_FALSE(Farmer().IsFreeze);
    EXPECT_FALSE(ui->GameScreen->activeSelf()) << "the shop covers the HUD";
}

TEST_F(TutorialTest, TheListGuideStaysHiddenAndItsOnceShownMarkClearsOnlyByTheDevelopersKey) {
    engine::Prefs::SetInt(GameGuideController::HadShownGuideKey, 1);
    StartOnLand();
    GameGuideController* guide = GameGuideController::Instance();
    ASSERT_TRUE(guide);
    EXPECT_FALSE(guide->Hand->activeSelf());
    EXPECT_FALSE(guide->LevelGuideText->activeSelf());
    EXPECT_TRUE(GameGuideController::HadShownGuide());
    touches->KeyPress(NextFrame(), engine::KeyCode::P);
    Step(3);
    EXPECT_TRUE(GameGuideController::HadShownGuide());
    touches->KeyPress(NextFrame(), engine::KeyCode::O);
    Step(3);
#ifdef PF_DEV_TOOLS
    EXPECT_FALSE(GameGuideController::HadShownGuide());
#else
    EXPECT_TRUE(GameGuideController::HadShownGuide());
#endif
}

}  // namespace
}  // namespace pf::test
