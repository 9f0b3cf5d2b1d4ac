// Fishing in the game's own scene: with the first world's harbour and the first cell of its
// bridge bought and the fisherman there, the farmer walks onto the bridge; the school comes,
// the tool bar offers the rod, a tap starts the game, taps haul a fish out, and the close
// button ends the game with the fish in the inventory.
#include <gtest/gtest.h>

#include <string>

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/scene/SceneManager.h"
#include "minigames/FishingSpot.h"
#include "minigames/MiniGameFishing.h"
#include "monetisation/ExitView.h"
#include "tests/actors/PlayTest.h"
#include "ui/CustomButton.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace pf::test {
namespace {

class FishingPlayTest : public PlayTest {
protected:
    void StartAtHarbour() {
        auto world = Seed().GetWorldSave(0, true);
        for (auto [x, y] : {std::pair{27, 1}, {28, 1}, {28, 2}, {28, 3}})
            world->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(x, y));
        world->FishermanUnlock = true;
        Seed().TutoFinished = true;
        WriteSeed();
        LoadMain();
        spot = ParcelAt(28, 2)->gameObject()->GetComponentInChildren<FishingSpot>(true);
        ASSERT_TRUE(spot);
        // On the shore below the bridge.
        farmer->transform()->SetPosition(Vector3(28 * 6 + 3, 0, 1 * 6 + 3));
        Step(2);
    }
    int Fish() const {
        int n = 0;
        for (const char* f : {"SmallFish", "MediumFish", "RareFish"}) n += game->Inventory.Count(Crop(f));
        return n;
    }

    // Walks to the bridge, takes the rod the tool bar offers and hauls a fish out by taps.
    void HaulAFish() {
        ASSERT_TRUE(WalkTo(*farmer, spot->transform()->Position() + Vector3(0, 0, -1))) << At();
        ASSERT_TRUE(StepWhile([&] { return !spot->IsReady(); }, 25)) << "no school came";
        RunFor(1);
        ASSERT_TRUE(spot->School());
        Picture("fishing-school-at-the-bridge");
        bool tapped = false;
        ASSERT_TRUE(StepWhile([&] { return !(tapped = tapped || TapOfferedTool()); }, 3)) << "the tool bar offers no rod";
        fishing = dynamic_cast<MiniGameFishing*>(game->CurrentMinigame());
        ASSERT_TRUE(fishing) << "the rod starts the fishing game";
        RunFor(3);
        Picture("fishing-under-water");
        ASSERT_TRUE(StepWhile([&] { return !fishing->HookedFish(); }, 15)) << "no fish bit";
        Picture("fishing-a-fish-bites");
        before = Fish();
        for (int guard = 0; fishing->Tries() == 0 && guard < 600; ++guard) {
            touches->TouchDown(NextFrame(), 0, Centre()).TouchUp(NextFrame() + 1, 0, Centre());
            Step(4);
            if (guard == 40) Picture("fishing-the-duel");
        }
        ASSERT_EQ(fishing->Tries(), 1) << "the fish was not hauled out";
    }

    FishingSpot* spot = nullptr;
    MiniGameFishing* fishing = nullptr;
    int before = 0;
};

TEST_P(FishingPlayTest, TheFarmerFishesAFishAtTheBridgeByTapsAndTakesItHome) {
    StartAtHarbour();
    HaulAFish();
    if (HasFatalFailure()) return;
    RunFor(0.7);
    Picture("fishing-the-catch");

    CustomButton* close = UIController::Instance()->CloseMiniGameButton.Get();
    ASSERT_TRUE(StepWhile([&] { return !close->gameObject()->activeInHierarchy(); }, 4));
    ASSERT_TRUE(Tap(close->gameObject()));
    EXPECT_EQ(Fish(), before + 1);
    RunFor(2.5);
    Picture("fishing-the-payout");
    EXPECT_EQ(game->CurrentMinigame(), nullptr);
    EXPECT_FALSE(farmer->IsFreeze);
    EXPECT_EQ(Fish(), before + 1);
}

// The back key ends the game once its close button shows, as the button would.
TEST_P(FishingPlayTest, TheBackKeyEndsTheFishingGameOnceItsCloseButtonShows) {
    if (Drawn()) GTEST_SKIP() << "played headless only";
    StartAtHarbour();
    HaulAFish();
    if (HasFatalFailure()) return;
    CustomButton* close = UIController::Instance()->CloseMiniGameButton.Get();
    ASSERT_TRUE(StepWhile([&] { return !close->gameObject()->activeInHierarchy(); }, 4));
    PressBackKey();
    RunFor(2.5);
    EXPECT_EQ(game->CurrentMinigame(), nullptr);
    EXPECT_FALSE(ExitView::IsShowing());
    EXPECT_FALSE(farmer->IsFreeze);
    EXPECT_EQ(Fish(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Headless, FishingPlayTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Drawn, FishingPlayTest, ::testing::Values(true));

}  // namespace
}  // namespace pf::test
