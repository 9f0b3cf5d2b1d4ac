// Selling by touch: one batch a physics step while the farmer stands at the merchant, each
// batch paid as it is sold and its coin bouncing out to show it, the running total of a
// contact, and the crop bubble when the merchant buys nothing the farmer has.
#include <gtest/gtest.h>

#include <vector>

#include "actors/MerchandBubble.h"
#include "actors/Merchand.h"
#include "core/GameController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/actors/ActorTest.h"
#include "ui/UIController.h"
#include "world/CoinDrop.h"
#include "world/Parcel.h"
#include "world/WorldLayers.h"

using engine::Vector3;

namespace pf::test {
namespace {

// In front of the stall of the merchant on parcel (1, -3), centred on (9, -15).
const Vector3 kCounter{9, 0, -16.4f};
const Vector3 kAway{3, 0, -15};

class MerchantTest : public ActorTest {
protected:
    Merchand& StartWithMerchant(int corn, int wheat = 0) {
        TinyMap map;
        map.rows = {"SS"};
        map.top = -3;
        map.merchants[{1, -3}] = {"Corn"};
        map.values["Wheat"] = {2, 1};
        StartTiny(map, "Tiny", [](FarmScene& s) {
            engine::GameObject* bubble = engine::SceneFile::InstantiateTemplate("Actors/MerchandBubble");
            s.ui->Bubble = bubble ? bubble->GetComponentInChildren<MerchandBubble>(true) : nullptr;
        });
        if (corn) game->AddToInventory(Crop("Corn"), corn, false);
        if (wheat) game->AddToInventory(Crop("Wheat"), wheat, false);
        Merchand* merchant = ParcelAt(1, -3)->Merchant.Get();
        EXPECT_TRUE(merchant);
        price = GameController::GetCropPriceWithInflation(Crop("Corn"));
        return *merchant;
    }
    int Corn() const { return game->Inventory.Count(Crop("Corn")); }
    HugeNumber Worth(int units) const { return price * HugeNumber(static_cast<double>(units)); }

    HugeNumber price;
};

TEST_F(MerchantTest, TouchingSellsABatchEveryStepPaidAtOnceAndEachCoinOnlyShowsIt) {
    Merchand& merchant = StartWithMerchant(10);
    const HugeNumber before = game->CurrencyAmount();
    Put(kCounter);
    // Batches shrink with the stack: 3 of 10, 3 of 7, 2 of 4, 2 of 2; each is paid as it goes.
    const std::vector<int> left = {7, 4, 2, 0};
    for (int expected : left) {
        Step();
        EXPECT_EQ(Corn(), expected);
        EXPECT_EQ(game->CurrencyAmount(), before + Worth(10 - expected));
    }
    EXPECT_FALSE(game->Inventory.Contains(Crop("Corn")));
    EXPECT_TRUE(merchant.IsDancing());
    // The last batch it could buy closed the contact's total.
    EXPECT_EQ(merchant.SoldAmount(), HugeNumber(0));
    EXPECT_EQ(GameController::GameSave()->CurrentWorld()->Balance, before + Worth(10));

    // 0.6 s for the crop's flight, up to 0.2 s before the bounce, 1 s of bounce: a coin comes
    // out for each batch and flies to the counter, adding nothing.
    RunFor(1.0);
    EXPECT_FALSE(engine::SceneManager::Instance().FindObjectsOfType<CoinDrop>().empty());
    RunFor(2.0);
    EXPECT_TRUE(engine::SceneManager::Instance().FindObjectsOfType<CoinDrop>().empty());
    EXPECT_EQ(game->CurrencyAmount(), before + Worth(10));
    // The merchant dances for 5 s after its last sale, then idles again.
    RunFor(2.3);
    EXPECT_FALSE(merchant.IsDancing());
}

TEST_F(MerchantTest, ACoinGoneBeforeItIsCollectedTakesNothingWithIt) {
    StartWithMerchant(2);
    const HugeNumber before = game->CurrencyAmount();
    Put(kCounter);
    Step();
    Put(kAway);
    EXPECT_EQ(game->CurrencyAmount(), before + Worth(2));
    RunFor(0.9);  // the coin is out, bouncing
    std::vector<CoinDrop*> coins = engine::SceneManager::Instance().FindObjectsOfType<CoinDrop>();
    ASSERT_EQ(coins.size(), 1u);
    engine::Object::Destroy(coins[0]->gameObject());
    RunFor(3);
    EXPECT_EQ(game->CurrencyAmount(), before + Worth(2));
}

TEST_F(MerchantTest, FramesWithoutAPhysicsStepDoNotEndTheContact) {
    Merchand& merchant = StartWithMerchant(100);
    Put(kCounter);
    // Two frames a physics step: every other frame sees no touch.
    const double half = 1.0 / 120;
    Step(4, half);
    ASSERT_EQ(Corn(), 100 - 21 - 17);
    // The total of the contact holds both batches: no frame in between closed it.
    EXPECT_EQ(merchant.SoldAmount(), Worth(21 + 17));
    Put(kAway);
    Step(4, half);
    EXPECT_EQ(merchant.SoldAmount(), HugeNumber(0));
}

TEST_F(MerchantTest, AMerchantWithTwoCollidersInReachSellsOneBatchAStep) {
    Merchand& merchant = StartWithMerchant(10);
    engine::GameObject* second = engine::GameObject::Create("SecondTouch", merchant.transform());
    second->SetLayer(WorldLayers::Interaction);
    auto* box = second->AddComponent<engine::BoxCollider>();
    box->IsTrigger = true;
    box->Center = Vector3(0, 0.5f, -1.4f);
    box->Size = Vector3(1, 1, 1);
    Put(kCounter);
    Step();
    EXPECT_EQ(Corn(), 7);
}

TEST_F(MerchantTest, NothingItBuysShowsItsCropsWhileTouchedAndHidesThemASecondAfter) {
    Merchand& merchant = StartWithMerchant(0, 5);
    MerchandBubble* bubble = UIController::Instance()->Bubble.Get();
    ASSERT_TRUE(bubble);
    Put(kCounter);
    Step();
    EXPECT_EQ(bubble->Target(), merchant.transform());
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    EXPECT_TRUE(merchant.IsShowingBubble());
    Put(kAway);
    RunFor(0.9);
    EXPECT_TRUE(merchant.IsShowingBubble());
    RunFor(0.2);
    EXPECT_FALSE(merchant.IsShowingBubble());
    EXPECT_FALSE(bubble->Target());
    EXPECT_FALSE(bubble->gameObject()->activeSelf());

    // Within 2.5 s of a sale no bubble shows, even with nothing more to buy.
    game->AddToInventory(Crop("Corn"), 2, false);
    Put(kCounter);
    Step();
    EXPECT_EQ(Corn(), 0);
    RunFor(2.3);
    EXPECT_FALSE(merchant.IsShowingBubble());
    RunFor(0.3);
    EXPECT_TRUE(merchant.IsShowingBubble());
}

}  // namespace
}  // namespace pf::test
