// World travel in the game's own scene: with the first world's bridge bought, the farmer walks
// out to the seaplane and takes the journey; the second world loads with its own record and
// coins, the owl greets the farmer, and the map's button for the first world flies back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "actors/CameraRig.h"
#include "actors/Hydravion.h"
#include "actors/KaeporaGaebora.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/console/Console.h"
#include "tests/actors/PlayTest.h"
#include "ui/MiniMapController.h"
#include "ui/PopUpTravelInfo.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/WorldSelectorPicto.h"
#include "world/Parcel.h"
#include "world/SectionFinal.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace pf::test {
namespace {

class TravelPlayTest : public PlayTest {
protected:
    SectionFinal* Final() {
        World* world = worlds ? worlds->CurrentWorld() : nullptr;
        return world ? world->SectionFinal.Get() : nullptr;
    }
};

TEST_P(TravelPlayTest, TheSeaplaneFliesToTheNextWorldAndTheMapFliesBack) {
    FarmSave& seed = Seed();
    seed.TutoFinished = true;
    seed.GetWorldSave(0, true)->Balance = HugeNumber(1234);
    WriteSeed();
    LoadMain();
    UIController* ui = UIController::Instance();
    MiniMapController* map = MiniMapController::Instance();
    ASSERT_TRUE(farmer && ui && map);
    SectionFinal* final = Final();
    ASSERT_TRUE(final && final->Plane);
    EXPECT_FALSE(final->BridgeCompleted());

    // The last section and its bridge bought at once from the developer console.
    const int last = final->LockedParcels.front()->SectionIndex;
#ifdef PF_DEV_TOOLS
    engine::Console::Execute("UnlockSections " + std::to_string(last));
#else
    worlds->UnlockSectionsFromTo(last, last);
#endif
    EXPECT_TRUE(final->BridgeCompleted());

    // On the bridge, then out to its end by the seaplane.
    Parcel* first = final->LockedParcels.front().Get();
    Parcel* end = final->LockedParcels.back().Get();
    farmer->transform()->SetPosition(first->transform()->Position());
    CameraRig::Instance()->transform()->SetPosition(first->transform()->Position());
    RunFor(0.5);
    EXPECT_TRUE(final->IsInFinalSection());
    ASSERT_TRUE(WalkTo(*farmer, end->transform()->Position() + Vector3(0, 0, 2.4f))) << At();
    RunFor(0.5);
    Picture("seaplane-at-the-bridge");
    ASSERT_TRUE(ui->ToolBox->IsShowingOffer()) << At();
    ASSERT_TRUE(TapOfferedTool());
    Hydravion* plane = final->Plane.Get();
    EXPECT_TRUE(plane->IsTravelling());
    EXPECT_TRUE(farmer->IsFreeze);
    RunFor(2.5);
    Picture("seaplane-flight");

    ASSERT_TRUE(StepWhile([&] { return worlds->CurrentWorldIndex != 1 || !worlds->CurrentWorld(); }, 20));
    RunFor(1);
    auto save = GameController::GameSave();
    ASSERT_EQ(save->WorldSaves.size(), 2u);
    EXPECT_EQ(save->CurrentWorld(), save->WorldSaves[1]);
    // The new world's own coins; the first world keeps its own.
    EXPECT_EQ(game->CurrencyAmount(), save->WorldSaves[1]->Balance);
    EXPECT_EQ(save->WorldSaves[0]->Balance, HugeNumber(1234));
    EXPECT_EQ(worlds->CurrentWorld()->Name(), "World1");
    EXPECT_EQ(worlds->CurrentWorld()->EconomyInflation, 2);

    // The first arrival: the owl lands by the farmer, then the travel box; closing it frees the farmer.
    ASSERT_TRUE(StepWhile([&] { return !(ui->PopUpTravel && ui->PopUpTravel->IsOpened()); }, 8));
    KaeporaGaebora* owl = game->CurrentOwl();
    ASSERT_TRUE(owl);
    EXPECT_TRUE(owl->IsLanded());
    EXPECT_TRUE(farmer->IsFreeze);
    Step(2);
    EXPECT_TRUE(ui->PopUpTravel->VisualRoot->activeSelf());
    // It speaks the string table's language, like the rest of the game.
    ASSERT_TRUE(ui->PopUpTravel->MessageText && LocalizationManager::Instance());
    const std::string message = ui->PopUpTravel->MessageText->text();
    EXPECT_EQ(message, LocalizationManager::Instance()->Localize("NewWorldMsg"));
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(std::count_if(message.begin(), message.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }), 0)
        << message;
    Picture("world1-owl");
    ASSERT_TRUE(Tap(ui->PopUpTravel->VisualRoot->transform()->Find("OkButton")->gameObject()));
    RunFor(0.5);
    EXPECT_FALSE(farmer->IsFreeze);
    EXPECT_FALSE(game->CurrentOwl());

    // The map, and its button for the first world.
    engine::GameObject* mapButton = ui->GameScreen->transform()->Find("ButtonRoot/MapButton")->gameObject();
    ASSERT_TRUE(Tap(mapButton));
    EXPECT_TRUE(map->IsActive());
    ASSERT_EQ(map->WorldButtons().size(), worlds->WorldDescs.size());
    Picture("world1-map");
    WorldSelectorPicto* back = map->WorldButtons()[0].Get();
    ASSERT_TRUE(Tap(back->gameObject()));
    ASSERT_TRUE(StepWhile([&] { return worlds->CurrentWorldIndex != 0 || !worlds->CurrentWorld(); }, 5));
    RunFor(2);
    EXPECT_FALSE(map->IsActive());
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(1234));
    EXPECT_EQ(worlds->CurrentWorld()->Name(), "World0");
    Picture("world0-back");
}

INSTANTIATE_TEST_SUITE_P(Headless, TravelPlayTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Drawn, TravelPlayTest, ::testing::Values(true));

}  // namespace
}  // namespace pf::test
