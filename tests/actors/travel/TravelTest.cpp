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
#include "engine/scene/SceneFile.h"
#include "tests/actors/ActorTest.h"
#include "tests/support/UiInput.h"
#include "actors/Merchand.h"
#include "world/CoinDrop.h"
#include "world/Drop.h"
#include "ui/MiniMapController.h"
#include "ui/MiniMapVideoManager.h"
#include "ui/PopUpTravelInfo.h"
#include "ui/UIController.h"
#include "ui/VideoView.h"
#include "ui/WorldSelectorPicto.h"
#include "ui/WorldSelectorPictoNew.h"
#include "world/Parcel.h"
#include "world/SectionFinal.h"
#include "world/World.h"
#include "world/WorldController.h"

namespace pf::test {
namespace {

class TravelTest : public ActorTest {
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
        first.merchants[{1, -2}] = {"Wheat"};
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
    ASSERT_TRUE(PressButton(*scene.ui->TapToSkipButton));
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
    ASSERT_TRUE(PressButton("OkButton"));
    EXPECT_FALSE(scene.player->IsFreeze);
}

TEST_F(TravelTest, PickUpsStillFlyingGoToTheWorldTheyCameFrom) {
    Seed().GetWorldSave(0, true)->Balance = HugeNumber(500);
    Begin();
    auto coinObject = engine::SceneFile::InstantiateTemplate("Drops/Coin");
    auto cornObject = engine::SceneFile::InstantiateTemplate("Drops/Corn");
    ASSERT_TRUE(coinObject && cornObject);
    CoinDrop* coin = coinObject->GetComponent<CoinDrop>();
    Drop* corn = cornObject->GetComponent<Drop>();
    ASSERT_TRUE(coin && corn);
    corn->Init(Crop("Corn"), false);
    coin->Collect(HugeNumber(40), 0.5f);
    corn->Collect(0.5f, 3);
    RunFor(1.1);  // the coin is on its way to the counter, the corn still bouncing
    // A sale whose coins are not out yet.
    Merchand* merchant = ParcelAt(1, -2)->Merchant.Get();
    ASSERT_TRUE(merchant);
    game->AddToInventory(Crop("Wheat"), 5, true);
    const HugeNumber sold = merchant->SellFrame(scene.player->gameObject(), nullptr, 1);
    ASSERT_GT(sold, HugeNumber(0));
    worlds->ChangeWorld(1);
    ASSERT_TRUE(ReachWorld(1));
    RunFor(2);
    auto save = Save();
    EXPECT_EQ(save->WorldSaves[0]->Balance, HugeNumber(540) + sold);
    EXPECT_EQ(game->CurrencyAmount(), save->WorldSaves[1]->Balance);
    EXPECT_EQ(save->WorldSaves[1]->Balance, WorldSave().Balance);
    auto crops = [](const WorldSave& w) {
        int n = 0;
        for (const auto& c : w.Crops)
            if (c && c->Name == "Corn") n += c->Amount;
        return n;
    };
    EXPECT_EQ(crops(*save->WorldSaves[0]), 3);
    EXPECT_EQ(crops(*save->WorldSaves[1]), 0);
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
    ASSERT_TRUE(PressButton(*current));
    RunFor(1);
    EXPECT_TRUE(map->IsActive());
    EXPECT_EQ(_loads, 0);

    ASSERT_TRUE(PressButton(*first));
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
    ASSERT_TRUE(PressButton(*locked));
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

TEST_F(TravelTest, TheVideoBrowserTravelsOnlyToAWorldReachedThatItShows) {
    Seed().GetWorldSave(0, true);
    Seed().GetWorldSave(1, true);
    Seed().EverTraveled = true;
    Begin();
    ASSERT_EQ(worlds->CurrentWorldIndex, 1);
    MiniMapVideoManager* videos = MiniMapVideoManager::instance();
    ASSERT_TRUE(videos && videos->videoView);
    VideoView* view = videos->videoView.Get();
    auto tab = [&](int index) {
        for (WorldSelectorPictoNew* t : view->gameObject()->GetComponentsInChildren<WorldSelectorPictoNew>(true))
            if (t->Index == index) return t;
        return static_cast<WorldSelectorPictoNew*>(nullptr);
    };
    auto outlined = [&](int index) { return tab(index)->SelectedOutline->gameObject()->activeSelf(); };
    auto open = [&] {
        view->Show();
        Step(2);
    };

    // On the current world the close only hides.
    open();
    EXPECT_EQ(view->titleText->text(), view->titles[1]);
    EXPECT_EQ(view->unlockText->text(), "已解锁");
    EXPECT_TRUE(outlined(1));
    ASSERT_TRUE(PressButton(*view->closeBtn));
    RunFor(1);
    EXPECT_FALSE(view->IsShowing());
    EXPECT_EQ(_loads, 0);

    // A world not reached: its preview and lock; the close only hides.
    open();
    ASSERT_TRUE(PressButton(*tab(2)));
    EXPECT_EQ(view->titleText->text(), view->titles[2]);
    EXPECT_EQ(view->videoPlayer->clip, view->videoClips[2]);
    EXPECT_EQ(view->unlockText->text(), "等待解锁");
    EXPECT_TRUE(outlined(2));
    EXPECT_FALSE(outlined(1));
    ASSERT_TRUE(PressButton(*view->closeBtn));
    RunFor(1);
    EXPECT_EQ(_loads, 0);

    // A world reached, chosen in an earlier opening: this opening shows the current world, so
    // its close stays.
    open();
    ASSERT_TRUE(PressButton(*tab(0)));
    view->Hide();
    open();
    EXPECT_EQ(view->titleText->text(), view->titles[1]);
    ASSERT_TRUE(PressButton(*view->closeBtn));
    RunFor(1);
    EXPECT_EQ(_loads, 0);

    // Chosen and shown: the close travels there.
    open();
    ASSERT_TRUE(PressButton(*tab(0)));
    ASSERT_TRUE(PressButton(*view->closeBtn));
    ASSERT_TRUE(ReachWorld(0));
    RunFor(1);
    EXPECT_EQ(_loads, 1);
    EXPECT_FALSE(view->IsShowing());
}

}  // namespace
}  // namespace pf::test
