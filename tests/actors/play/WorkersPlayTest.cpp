// The first world's first barn in the game's own scene: the farmer walks to the
// barn, the worker popup opens, a tap hires the first worker at the tutorial's price; the
// worker farms its field and delivers, and the farmer collects the barn.
#include <gtest/gtest.h>

#include <string>

#include "actors/PlayerController.h"
#include "actors/WorkerController.h"
#include "core/FieldSave.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "monetisation/ExitView.h"
#include "tests/actors/PlayTest.h"
#include "ui/BarnHUD.h"
#include "ui/BarnUpgradeLine.h"
#include "ui/PopupWorker.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace pf::test {
namespace {

class WorkersPlayTest : public PlayTest {
protected:
    // World 0 with the barn bought, the land between it and the start's corn patch, the patch
    // ripe, and coins for the first hire.
    void StartWithBarn() {
        FarmSave& seed = Seed();
        auto world = seed.GetWorldSave(0, true);
        for (auto [x, y] : {std::pair{1, 1}, {1, 0}, {1, -1}}) world->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(x, y));
        world->Balance = HugeNumber(100);
        world->Fields.push_back(std::make_shared<FieldSave>("Field_Corn_1_-2", static_cast<int>(Field::State::Harvest)));
        WriteSeed();
        LoadMain();
        UIController* ui = UIController::Instance();
        ASSERT_TRUE(ui);
        popup = ui->PopupWorker.Get();
        barn = ParcelAt(1, 1)->Barn.Get();
        ASSERT_TRUE(barn && barn->IsInitialized());
    }

    // Up the open column below the barn to the front of its door, down the middle of open
    // parcels: brushing a locked one's edge would pay into it.
    bool WalkToBarn() {
        return WalkTo(*farmer, Vector3(3, 0, -9)) && WalkTo(*farmer, Vector3(9, 0, -9)) &&
               WalkTo(*farmer, Vector3(9, 0, 3.8f));
    }


    Barn* barn = nullptr;
    PopupWorker* popup = nullptr;
};

TEST_P(WorkersPlayTest, TheFirstWorkerHiredThroughThePopupFarmsAndItsHarvestIsCollected) {
    StartWithBarn();
    ASSERT_TRUE(popup);
    WorkerController* worker = barn->Workers[0].Get();
    ASSERT_TRUE(worker);
    EXPECT_FALSE(worker->gameObject()->activeSelf());
    const std::shared_ptr<CropData> corn = worker->Crop();
    ASSERT_TRUE(corn);
    EXPECT_EQ(corn->cropName, "Corn");

    // In front of the barn, on the parcel below it: the barn is empty, so the popup opens.
    ASSERT_TRUE(WalkToBarn()) << At();
    ASSERT_TRUE(StepWhile([&] { return !popup->IsOpened(); }, 1));
    BarnUpgradeLine* first = popup->Lines[0].Get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Cost, HugeNumber(60));  // the tutorial's first hire
    EXPECT_TRUE(first->UpgradeButton->gameObject()->activeInHierarchy());
    // The capacity line waits for a worker.
    EXPECT_FALSE(popup->Lines[3]->gameObject()->activeSelf());

    ASSERT_TRUE(Tap(first->UpgradeButton->gameObject()));
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(40));
    EXPECT_EQ(barn->Save->WorkersUpgradesIndexes[0], 0);
    EXPECT_TRUE(GameController::GameSave()->UnlockedWorker);
    EXPECT_TRUE(worker->gameObject()->activeSelf());
    EXPECT_TRUE(popup->Lines[3]->gameObject()->activeSelf());
    Picture("worker-popup-hired");

    // The cross shuts the popup though the farmer still stands at the barn, and it stays shut.
    ASSERT_TRUE(Tap(popup->CloseButton->gameObject()));
    RunFor(1);
    EXPECT_FALSE(popup->IsOpened());
    // Back again, the popup opens; the back key shuts it the same way.
    ASSERT_TRUE(WalkTo(*farmer, Vector3(9, 0, -3))) << At();
    RunFor(1);
    ASSERT_TRUE(WalkToBarn()) << At();
    ASSERT_TRUE(StepWhile([&] { return !popup->IsOpened(); }, 1)) << "the popup did not open again";
    PressBackKey();
    RunFor(1);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_FALSE(ExitView::IsShowing());

    // The farmer steps away; the popup closes and the worker goes to work.
    ASSERT_TRUE(WalkTo(*farmer, Vector3(9, 0, -3))) << At();
    RunFor(1);
    EXPECT_FALSE(popup->IsOpened());
    ASSERT_TRUE(StepWhile([&] { return worker->State != WorkerController::StateMachine::Cultivating; }, 30));
    RunFor(3);
    Picture("worker-farming");
    ASSERT_TRUE(StepWhile([&] { return barn->PurseDico().Count(corn) == 0; }, 120)) << "no delivery in two minutes";
    const int delivered = barn->PurseDico().Count(corn);
    // Near the barn its gauge shows the stock.
    ASSERT_TRUE(WalkTo(*farmer, Vector3(9, 0, 0))) << At();
    RunFor(1.2);
    EXPECT_TRUE(barn->BarnHUD->gameObject()->activeSelf());
    Picture("barn-gauge");
    EXPECT_GE(delivered, worker->PurseCapacity());

    // Back at the barn, the stock goes to the inventory.
    const int before = game->Inventory.Count(corn);
    ASSERT_TRUE(WalkToBarn()) << At();
    RunFor(0.2);
    EXPECT_EQ(barn->PurseDico().Count(corn), 0);
    EXPECT_GE(game->Inventory.Count(corn), before + delivered);
}

INSTANTIATE_TEST_SUITE_P(Headless, WorkersPlayTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Drawn, WorkersPlayTest, ::testing::Values(true));

}  // namespace
}  // namespace pf::test
