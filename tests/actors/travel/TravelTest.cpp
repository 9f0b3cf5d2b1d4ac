// Travel between worlds in the farm scene over two small worlds: by the seaplane at the end of
// the bridge and by the map's world buttons. Each world loads with its own record and economy.
#include <gtest/gtest.h>

#include <string>

#include "actors/Hydravion.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "tests/support/farm/FarmTest.h"
#include "ui/MiniMapController.h"
#include "ui/MiniMapVideoManager.h"
#include "ui/PopUpTravelInfo.h"
#include "ui/UIController.h"
#include "ui/WorldSelectorPicto.h"
#include "world/Parcel.h"
#include "world/SectionFinal.h"
#include "world/World.h"
#include "world/WorldController.h"

namespace pf::test {
namespace {

class TravelTest : public FarmTest {
protected:
    // Two worlds: the first ends in a two-parcel bridge with the seaplane, the second plays at
    // triple prices.
    void PutWorlds() {
        TinyMap first;
        first.rows = {" =", " =", "S.S"};
        first.left = -1;
        first.top = 0;
        first.finalBridge = {{0, -1}, {0, 0}};
        first.seaplane = true;
        first.prices[{1, -2}] = 40;
        PutWorld("TinyA", TinyWorld(first, "TinyA"));
        TinyMap second;
        second.rows = {"S.S"};
        second.left = -1;
        second.top = -2;
        second.inflation = 3;
        PutWorld("TinyB", TinyWorld(second, "TinyB"));
    }

    void Begin() {
        PutWorlds();
        Start({"TinyA", "TinyB"});
        int* loads = &_loads;
        WorldController::OnWorldLoaded.Subscribe(nullptr, [loads] { ++*loads; });
    }

    SectionFinal* Final() const { return worlds->CurrentWorld()->SectionFinal.Get(); }

    // Steps until the travel list's world `index` is built.
    bool ReachWorld(int index, double seconds = 5) {
        return StepWhile([&] { return worlds->CurrentWorldIndex != index || !worlds->CurrentWorld(); }, seconds);
    }

    int _loads = 0;
};

TEST_F(TravelTest, TheSeaplaneLoadsTheNextWorldWithItsOwnRecordAndPricesOnce) {
    Seed().GetWorldSave(0, true)->Balance = HugeNumber(500);
    Begin();
    ASSERT_TRUE(worlds->CurrentWorld());
    for (const auto& p : Final()->LockedParcels) p->Unlock(false);
    ASSERT_TRUE(Final()->BridgeCompleted());
    Parcel* cheapest = game->CheapestParce();
    ASSERT_TRUE(cheapest);
    const engine::Ref<Parcel> oldCheapest(cheapest);

    Hydravion* plane = Final()->Plane.Get();
    ASSERT_TRUE(plane);
    plane->Travel();
    EXPECT_TRUE(scene.player->IsFreeze);
    plane->EnableSkipButton();
    // The skip button and the animation's end both finish the flight.
    scene.ui->TapToSkipButton->OnClick.Invoke();
    plane->OnTravelComplete();
    ASSERT_TRUE(ReachWorld(1));
    RunFor(1);
    EXPECT_EQ(_loads, 1);
    EXPECT_EQ(worlds->CurrentWorld()->Name(), "TinyB");
    auto save = Save();
    ASSERT_EQ(save->WorldSaves.size(), 2u);
    EXPECT_EQ(save->CurrentWorld(), save->WorldSaves[1]);
    EXPECT_EQ(game->CurrencyAmount(), save->WorldSaves[1]->Balance);
    EXPECT_EQ(save->WorldSaves[0]->Balance, HugeNumber(500));
    // The new world's prices carry its inflation.
    EXPECT_EQ(ParcelAt(0, -2)->UnlockPriceWithInflation(), HugeNumber(90));
    // The old world's cheapest parcel went with it.
    EXPECT_FALSE(oldCheapest);
    if (Parcel* now = game->CheapestParce()) EXPECT_EQ(now->gameObject()->transform()->root(), worlds->CurrentWorld()->transform()->root());
    EXPECT_FALSE(scene.ui->TapToSkipButton->gameObject()->activeSelf());

    // No owl could greet the player here: the travel box comes alone, and closing it frees the farmer.
    ASSERT_TRUE(StepWhile([&] { return !scene.ui->PopUpTravel->IsOpened(); }, 2));
    EXPECT_TRUE(scene.player->IsFreeze);
    scene.ui->PopUpTravel->Close();
    EXPECT_FALSE(scene.player->IsFreeze);
}

TEST_F(TravelTest, ATravelOffTheListIsRefusedBeforeAnythingIsTornDown) {
    Begin();
    World* world = worlds->CurrentWorld();
    ASSERT_TRUE(world);
    const engine::Ref<World> kept(world);
    engine::ScopedLogCapture log;
    for (int index : {2, -1, 99}) worlds->ChangeWorld(index);
    RunFor(1);
    EXPECT_TRUE(kept);
    EXPECT_EQ(worlds->CurrentWorld(), world);
    EXPECT_EQ(worlds->CurrentWorldIndex, 0);
    EXPECT_FALSE(scene.player->IsFreeze);
    EXPECT_EQ(_loads, 0);
    EXPECT_EQ(Save()->WorldSaves.size(), 1u);
    EXPECT_TRUE(log.Sink().Contains("ChangeWorld: no world 99"));
}

TEST_F(TravelTest, TheMapsWorldButtonsTravelToWorldsReachedAndPreviewTheOthers) {
    // Both worlds reached, the second one last: the game starts there.
    Seed().GetWorldSave(0, true)->Balance = HugeNumber(321);
    Seed().GetWorldSave(1, true)->Balance = HugeNumber(55);
    Seed().EverTraveled = true;
    Begin();
    ASSERT_EQ(worlds->CurrentWorldIndex, 1);
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(55));
    MiniMapController* map = scene.map;
    ASSERT_TRUE(map);
    map->SetVisible(true, "Button");
    ASSERT_TRUE(map->IsActive());
    ASSERT_EQ(map->WorldButtons().size(), 2u);
    WorldSelectorPicto* current = map->WorldButtons()[1].Get();
    WorldSelectorPicto* first = map->WorldButtons()[0].Get();
    ASSERT_TRUE(current && first);
    EXPECT_TRUE(current->SelectedOutline->gameObject()->activeSelf());
    EXPECT_FALSE(first->LockImage->gameObject()->activeSelf());

    // The current world's button does nothing.
    current->OnClick();
    RunFor(1);
    EXPECT_TRUE(map->IsActive());
    EXPECT_EQ(_loads, 0);

    first->OnClick();
    ASSERT_TRUE(ReachWorld(0));
    RunFor(1);
    EXPECT_FALSE(map->IsActive());
    EXPECT_EQ(_loads, 1);
    EXPECT_EQ(worlds->CurrentWorld()->Name(), "TinyA");
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(321));
    EXPECT_EQ(Save()->WorldSaves[1]->Balance, HugeNumber(55));
    EXPECT_FALSE(scene.player->IsFreeze);
}

TEST_F(TravelTest, ALockedWorldsButtonPlaysItsPreviewAndItsDotGoesForGood) {
    Begin();
    MiniMapController* map = scene.map;
    map->SetVisible(true, "Button");
    ASSERT_EQ(map->WorldButtons().size(), 2u);
    WorldSelectorPicto* locked = map->WorldButtons()[1].Get();
    EXPECT_TRUE(locked->LockImage->gameObject()->activeSelf());
    EXPECT_TRUE(locked->redPoint->gameObject()->activeSelf());
    EXPECT_FALSE(MiniMapVideoManager::HadAllShownMiniMapVideo());
    locked->OnClick();
    RunFor(1);
    EXPECT_EQ(_loads, 0);
    EXPECT_TRUE(MiniMapVideoManager::HadShownMiniMapVideo(1));
    EXPECT_EQ(engine::Prefs::GetString("HadShownMiniMapVideo1"), "true");
    map->SetVisible(false, "");
    map->SetVisible(true, "Button");
    EXPECT_FALSE(locked->redPoint->gameObject()->activeSelf());
    for (int world : {2, 3}) MiniMapVideoManager::SaveMiniMapVideo(world);
    EXPECT_TRUE(MiniMapVideoManager::HadAllShownMiniMapVideo());
}

}  // namespace
}  // namespace pf::test
