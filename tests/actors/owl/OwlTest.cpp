// The owl in the farm scene: it comes when the player pays into a parcel far dearer than the
// cheapest one on offer, far away; it lands where there is room and leaves when the player
// walks off. Summons are at least ten seconds apart.
#include <gtest/gtest.h>

#include <string>

#include "actors/KaeporaGaebora.h"
#include "actors/MerchandBubble.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "tests/support/farm/FarmTest.h"
#include "ui/UIController.h"
#include "ui/localization/LocalizationManager.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace pf::test {
namespace {

class OwlTest : public FarmTest {
protected:
    // One row: the cheap parcel at the west end, eight open parcels, the dear one at the east end.
    void StartRow(bool tutorialDone = true, double balance = 50) {
        Seed().TutoFinished = tutorialDone;
        Seed().GetWorldSave(0, true)->Balance = HugeNumber(balance);
        TinyMap map;
        map.rows = {".SSSSSSSS."};
        map.left = -1;
        map.top = -3;
        map.prices[{-1, -3}] = 200;
        map.prices[{8, -3}] = 700;
        StartTiny(map, "Tiny", [](FarmScene& s) { s.game->OwlPrefab = engine::TemplateRef{"World/Owl"}; });
        Step(2);
        cheap = ParcelAt(-1, -3);
        dear = ParcelAt(8, -3);
        ASSERT_TRUE(cheap && dear);
        ASSERT_EQ(game->CheapestParce(), cheap);
    }
    static std::string Text(const char* key) {
        LocalizationManager* loc = LocalizationManager::Instance();
        return loc ? loc->Localize(key) : key;
    }
    void StandBy(Parcel& parcel, float dx) {
        scene.player->transform()->SetPosition(parcel.transform()->Position() + Vector3(dx, 0, 0));
        Step();
    }

    Parcel* cheap = nullptr;
    Parcel* dear = nullptr;
};

TEST_F(OwlTest, PayingIntoAFarDearerParcelBringsTheOwlToItWithTheWayToTheCheapOne) {
    StartRow();
    engine::ScopedLogCapture log;
    // On the open land at the dear parcel's west edge, paying.
    StandBy(*dear, -3.3f);
    dear->Interact(scene.player->gameObject());
    KaeporaGaebora* owl = game->CurrentOwl();
    ASSERT_TRUE(owl);
    EXPECT_EQ(owl->Parcel.Get(), dear);
    EXPECT_EQ(owl->Message(), Text("OwlMsgWest"));
    EXPECT_TRUE(owl->IsJoiningPlayer());
    EXPECT_TRUE(log.Sink().Contains("The owl comes because, distance to cheapest (Parcel_-1_-3) is 54and the price difference is3.5"));
    // It lands between the player and the cheap parcel, so it comes in from further west.
    EXPECT_LT(owl->transform()->Position().x, scene.player->transform()->Position().x - 6);

    RunFor(3.2);
    ASSERT_TRUE(owl->IsLanded());
    MerchandBubble* bubble = scene.ui->Bubble.Get();
    if (bubble) EXPECT_EQ(bubble->Target(), owl->transform());
    // The player walks off: the owl flies away and goes.
    scene.player->transform()->SetPosition(scene.player->transform()->Position() - Vector3(20, 0, 0));
    Step(2);
    EXPECT_FALSE(game->CurrentOwl());
    const engine::Ref<KaeporaGaebora> leaving(owl);
    RunFor(3);
    EXPECT_FALSE(leaving);
}

TEST_F(OwlTest, TheLastCoinThatBuysTheDearParcelBringsNoOwl) {
    StartRow();
    StandBy(*dear, -3.3f);
    dear->SetWalletAmount(dear->UnlockPriceWithInflation() - HugeNumber(1));
    dear->Interact(scene.player->gameObject());
    ASSERT_FALSE(dear->IsLocked);
    EXPECT_FALSE(game->CurrentOwl());
}

TEST_F(OwlTest, TheCheapestParcelIsTheNextOnOfferAndNoneOnceAllAreBought) {
    StartRow();
    cheap->Unlock(false);
    EXPECT_EQ(game->CheapestParce(), dear);
    dear->Unlock(false);
    EXPECT_EQ(game->CheapestParce(), nullptr);
    EXPECT_TRUE(game->UnlockableParcels().empty());
}

TEST_F(OwlTest, NoOwlComesWhenTheDearParcelIsNotFarEnoughDearerOrAway) {
    struct Case {
        const char* why;
        bool tutorialDone;
        double balance;
        double cheapPrice, dearPrice;
        int dearX;
    };
    const Case cases[] = {
        {"the tutorial runs", false, 50, 200, 700, 8},
        {"the coins cover the rest", true, 5000, 200, 700, 8},
        {"exactly 3.2 times dearer", true, 50, 250, 800, 8},
        {"the cheapest is under 100", true, 50, 99, 990, 8},
        {"five steps away", true, 50, 200, 700, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        StartRow(c.tutorialDone, c.balance);
        Parcel* current = ParcelAt(c.dearX, -3);
        ASSERT_TRUE(current);
        cheap->UnlockPrice = HugeNumber(c.cheapPrice);
        current->UnlockPrice = HugeNumber(c.dearPrice);
        game->PlayerIsBuyingWrongParcel(*current, *cheap);
        EXPECT_FALSE(game->CurrentOwl());
        EndScene(true);
    }
}

TEST_F(OwlTest, SummonsAreTenSecondsApartAndAnOwlCalledBackOnTheWayNeverTalks) {
    StartRow();
    StandBy(*dear, -3.3f);
    ASSERT_TRUE(game->SummonKaeporaGaebora("hello", dear, nullptr));
    const engine::Ref<KaeporaGaebora> first(game->CurrentOwl());
    ASSERT_TRUE(first);
    RunFor(1);
    game->RevokeKaeporaGaebora(false);
    // Past the time it would have landed, still on its way off.
    RunFor(2.2);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->IsLanded());
    if (MerchandBubble* bubble = scene.ui->Bubble.Get()) EXPECT_NE(bubble->Target(), first->transform());
    RunFor(0.5);
    EXPECT_FALSE(first);

    // Within ten seconds of the first summon: dropped, not queued.
    EXPECT_FALSE(game->SummonKaeporaGaebora("again", dear, nullptr));
    RunFor(6.5);
    EXPECT_FALSE(game->CurrentOwl());
    bool landed = false;
    EXPECT_TRUE(game->SummonKaeporaGaebora("", dear, [&landed] { landed = true; }));
    RunFor(3.2);
    EXPECT_TRUE(landed);
    ASSERT_TRUE(game->CurrentOwl());
    // An empty message lands without a bubble.
    if (MerchandBubble* bubble = scene.ui->Bubble.Get()) EXPECT_NE(bubble->Target(), game->CurrentOwl()->transform());
}

TEST_F(OwlTest, TheOwlLandsSouthOfTheParcelOrOnTheFirstFreeSpotOrOnTheParcelItself) {
    StartRow();
    const Vector3 p = dear->transform()->Position();
    // The player due south: just north of the parcel's centre, without a look for room.
    EXPECT_EQ(GameController::ComputeOwlLandingPos(*dear, p + Vector3(0, 0, -15)), p + Vector3(0, 0, 1.5f));
    // The player west: the first spot is beyond the parcel toward the player, a row north.
    const Vector3 west = p + Vector3(-20, 0, 0);
    const Vector3 firstSpot = p + Vector3(-6, 0, 6);
    EXPECT_EQ(GameController::ComputeOwlLandingPos(*dear, west), firstSpot);
    // Something stands there: the first spot of the next line, to the player's side of it.
    engine::GameObject* post = engine::GameObject::Create("Post");
    post->transform()->SetPosition(firstSpot);
    post->AddComponent<engine::BoxCollider>()->Size = Vector3(1, 4, 1);
    Step();
    const Vector3 side(0, 0, -1);
    EXPECT_EQ(GameController::ComputeOwlLandingPos(*dear, west), p + Vector3(-8, 0, 0) - side * 6);
    // Nowhere free: the parcel itself.
    post->GetComponent<engine::BoxCollider>()->Size = Vector3(100, 4, 100);
    post->transform()->SetPosition(p);
    Step();
    EXPECT_EQ(GameController::ComputeOwlLandingPos(*dear, west), p);
}

}  // namespace
}  // namespace pf::test
