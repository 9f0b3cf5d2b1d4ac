// Selling to merchants and the crop prices.
#include <gtest/gtest.h>

#include "actors/Merchand.h"
#include "core/FarmSoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/core/gamecontroller/GameControllerTest.h"
#include "tests/core/sound/TestSounds.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"

using namespace pf::test;

namespace {

// Three corn fields bought (corn at level 3) and a merchant of pumpkins and wheat.
TinyMap MarketMap() {
    TinyMap m;
    m.rows = {"CCC.", "S..."};
    // The first row lies at y = top, so the merchant at (3, -2) stands on its fourth cell, beside
    // the three corn fields.
    m.top = -2;
    m.merchants[{3, -2}] = {"Pumpkin", "Wheat"};
    // A crop's pair is its price at level 1 and the rise per further level. The whole-number
    // prices of wheat and pumpkin keep the expected gains below easy to work out by hand.
    m.values = {{"Wheat", {2, 1}}, {"Pumpkin", {5, 1}}, {"Corn", {2, 0.2f}}};
    return m;
}

class SellTest : public GameControllerTest {
protected:
    void SetUp() override {
        // The base set-up has to come before the map is started, and the merchant can be looked up
        // only once its parcel exists.
        GameControllerTest::SetUp();
        StartTiny(MarketMap());
        merchant = ParcelAt(3, -2)->Merchant.Get();
        wheat = Crop("Wheat");
        pumpkin = Crop("Pumpkin");
    }
    // One sale by touch; the gains handed over are collected.
    HugeNumber Touch(float speed = 1) {
        // Sell returns the gain at once, while the callback gets it later, when the hand-over is
        // due. The tests compare the two, so the fixture must outlive the steps they run.
        return game->Sell(merchant, [this](const HugeNumber& g) { handedOver.push_back(g); }, merchant->transform(),
                          speed);
    }

    Merchand* merchant = nullptr;
    std::shared_ptr<CropData> wheat, pumpkin;
    std::vector<HugeNumber> handedOver;
};

// Up to 500 held, the batch is Lerp(2, 100, count / 500) rounded down: 100 gives 21.6, so 21. It
// then stays at 100 x speed until the count reaches 1600 x speed, where count / 15 takes over:
// 1599 gives 100, 1600 gives 106. The last step has the same place at speed 5, between 7999 and
// 8000.
TEST_F(SellTest, BatchSizes) {
    struct Case {
        int count;
        float speed;
        int batch;
    } cases[] = {{1, 1, 1},       {3, 1, 2},          {100, 1, 21},      {250, 1, 51},     {500, 1, 100},
                 {999, 1, 100},   {1600, 1, 106},     {15000, 1, 1000},  {500, 5, 500},    {7999, 5, 500},
                 {8000, 5, 533},  {1599, 1, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(std::min(c.count, GameController::SellBatchSize(c.count, c.speed)), c.batch)
            << c.count << " at speed " << c.speed;
}

// Converting a NaN or an out-of-range float to int is undefined in C++, so the batch has to be
// clamped first: NaN and negative values become 0, and huge ones the largest int.
TEST_F(SellTest, ASpeedFromNowhereGivesADefinedBatch) {
    struct Case {
        float speed;
        int batch;
    } cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 2147483647},
                 {-1e30f, 0},
                 {1e30f, 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(GameController::SellBatchSize(400, c.speed), c.batch) << c.speed;
    // The stack never grows by a sale.
    game->AddToInventory(wheat, 40, true);
    Touch(-1e30f);
    EXPECT_EQ(game->Inventory.Count(wheat), 40);
}

TEST_F(SellTest, TheEarliestAddedCropGoesFirst) {
    // The order of these two calls is what is tested: wheat must be gone before the first pumpkin
    // is sold, although pumpkins bring more.
    game->AddToInventory(wheat, 3, true);
    game->AddToInventory(pumpkin, 40, true);
    EXPECT_EQ(Touch(), HugeNumber(4));  // 2 wheat at 2
    EXPECT_EQ(game->Inventory.Count(wheat), 1);
    // One wheat is left and the batch of 2 is cut to it, so this touch does not fill up with
    // pumpkins.
    EXPECT_EQ(Touch(), HugeNumber(2));
    EXPECT_FALSE(game->Inventory.Contains(wheat));
    EXPECT_EQ(Touch(), HugeNumber(45));  // 9 pumpkins: Lerp(2, 100, 0.08) = 9.84
    EXPECT_EQ(game->Inventory.Count(pumpkin), 31);
}

TEST_F(SellTest, TheGainArrivesSixTenthsOfASecondLaterInRealTime) {
    game->AddToInventory(wheat, 3, true);
    // With the time scale at 0 scaled time stands still, so a hand-over timed by it would not come
    // at all.
    engine::Time::SetTimeScale(0);
    const HugeNumber gain = Touch();
    worlds->CurrentWorld()->GetCropDataValue(wheat, false)->DropValue = 1000;  // a later price change does not count
    // At 60 frames a second 33 steps are 0.55 s, just short of the delay, and the 5 more below
    // make 0.63 s, just past it.
    Step(33);
    EXPECT_TRUE(handedOver.empty());
    Step(5);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0], gain);
    EXPECT_EQ(gain, HugeNumber(4));
    engine::Time::SetTimeScale(1);
}

// The crops leave and the coins come in one step: a save at any moment holds one or the
// other, never neither. What follows (the merchant's coin) only shows the gain.
TEST_F(SellTest, TheSaleIsPaidInTheSameStepAsTheCropsLeave) {
    game->AddToInventory(wheat, 30, true);
    const HugeNumber before = game->CurrencyAmount();
    // No step runs between the sale and the checks on balance, record and file, so a payment left
    // to the later callback would fail them.
    const HugeNumber gain = Touch();
    ASSERT_GT(gain, HugeNumber(0));
    EXPECT_EQ(game->CurrencyAmount(), before + gain);
    EXPECT_EQ(WorldRecord()->Balance, before + gain);
    game->SaveGame();
    auto file = ReadSave();
    ASSERT_TRUE(file);
    auto world = file->GameSave->GetWorldSave(0, false);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->Balance, before + gain);
    for (const auto& c : world->Crops) {
        if (c->Name == "Wheat") EXPECT_EQ(c->Amount, game->Inventory.Count(wheat));
    }
    // Three seconds are well past the hand-over, so a second payment would have shown by now.
    Step(180);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(game->CurrencyAmount(), before + gain) << "the hand-over pays nothing more";
}

TEST_F(SellTest, SellingOutRemovesTheCropAtOnceAndEndsTheSaleByTouch) {
    auto& backend = static_cast<engine::NullAudioBackend&>(*engine::Audio::Backend());
    MakeFarmSounds({{"Money", TestClip("money", 0.1f, 0.5f)}});
    game->AddToInventory(wheat, 2, true);
    Touch();
    EXPECT_FALSE(game->Inventory.Contains(wheat));
    auto record = WorldRecord();
    ASSERT_EQ(record->Crops.size(), 1u);
    // The inventory drops a sold-out crop, but the world's record keeps its entry with an amount
    // of 0.
    EXPECT_EQ(record->Crops[0]->Amount, 0);
    // It buys nothing more the player holds: the total is shown (the sound plays) and reset.
    EXPECT_EQ(merchant->SoldAmount(), HugeNumber(0));
    Step();
    EXPECT_EQ(backend.PlayCount("money"), 1);
}

TEST_F(SellTest, AMerchantThatBuysNothingHeldGetsNothing) {
    game->AddToInventory(Crop("Corn"), 10, true);
    EXPECT_EQ(Touch(), HugeNumber(0));
    // A full second is longer than the hand-over delay, so an empty list means that no callback
    // was queued, even for a gain of 0.
    Step(60);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(game->Inventory.Count(Crop("Corn")), 10);
}

// The bonuses add up instead of multiplying: both pets give 1 + 0.25 + 0.15 = 1.4, where 1.25 x
// 1.15 would be 1.4375. The gain is not rounded either: the cat alone makes 31.25 of 25.
TEST_F(SellTest, PetsRaiseTheGain) {
    struct Case {
        bool cat, nianShou;
        double factor;
    } cases[] = {{false, false, 1}, {true, false, 1.25}, {false, true, 1.15}, {true, true, 1.4}};
    auto save = Save();
    for (const auto& c : cases) {
        save->UnlockedPets.clear();
        save->AnimalTrials.clear();
        if (c.cat) save->UnlockPet("Cat");
        if (c.nianShou) save->AddAnimalTrial("NianShou", 3600);  // rented
        // The batch depends on the stack, so what the last round left over must go before 20 are
        // added again.
        game->Inventory.Clear();
        game->AddToInventory(pumpkin, 20, true);  // a batch of 5 at 5 coins
        const HugeNumber gain = Touch();
        EXPECT_NEAR(gain.ToLossyDouble(), 25 * c.factor, 1e-4) << c.cat << c.nianShou;
    }
}

TEST_F(SellTest, PricesAreRoundedThenInflated) {
    const auto corn = Crop("Corn");
    EXPECT_EQ(GameController::GetCropPrice(corn), HugeNumber(2));  // 2 + 0.2 x 2 = 2.4, rounded
    worlds->CurrentWorld()->EconomyInflation = 3;
    // Inflation multiplies the rounded price: 2 x 3 = 6, where 2.4 x 3 = 7.2 would round to 7.
    EXPECT_EQ(GameController::GetCropPriceWithInflation(corn), HugeNumber(6));

    GameController::CropLevels levels{{corn.get(), 10}};
    // Levels passed in replace those of the world: 2 + 0.2 x 9 = 3.8, rounded to 4.
    EXPECT_EQ(GameController::GetCropPrice(corn, &levels), HugeNumber(4));
    GameController::CropLevels other{{wheat.get(), 10}};
    EXPECT_EQ(GameController::GetCropPrice(corn, &other), HugeNumber(2));  // a missing crop counts as level 1

    GameController::GainsMultiplier = 10;
    // This multiplier works before the rounding, 2.4 x 10 = 24; afterwards it would give 20. It is
    // static, so it is put back to 1 for the tests that follow.
    EXPECT_EQ(GameController::GetCropPrice(corn), HugeNumber(24));
    GameController::GainsMultiplier = 1;
}

// Grape has no entry in the map's values, so its price is 0. The sale still takes its batch: of 4
// held, 2 leave.
TEST_F(SellTest, AnUntunedCropSellsForNothingRatherThanCosting) {
    const auto stray = Crop("Grape");
    merchant->Crops = {stray};
    game->AddToInventory(stray, 4, true);
    EXPECT_EQ(Touch(), HugeNumber(0));
    EXPECT_EQ(game->Inventory.Count(stray), 2);
}

TEST_F(SellTest, AnEmptyStackLeavesForNothing) {
    // A stack of 0 can sit in the inventory; the touch clears it away instead of leaving it first
    // in the selling order.
    game->AddToInventory(wheat, 0, false);
    EXPECT_EQ(Touch(), HugeNumber(0));
    EXPECT_FALSE(game->Inventory.Contains(wheat));
}

TEST_F(SellTest, AMerchantGoneBeforeTheHandOverIsNotCalledAndTheGainIsPaidAllTheSame) {
    game->AddToInventory(wheat, 3, true);
    const HugeNumber before = game->CurrencyAmount();
    const HugeNumber gain = Touch();
    ASSERT_GT(gain, HugeNumber(0));
    // The merchant goes while the hand-over is pending. The coins were paid with the sale, so only
    // the callback is dropped.
    engine::Object::Destroy(merchant->gameObject());
    Step(60);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(game->CurrencyAmount(), before + gain);
}

TEST_F(SellTest, TheCropFliesToTheMerchantAndPlopsOnArrival) {
    auto& backend = static_cast<engine::NullAudioBackend&>(*engine::Audio::Backend());
    MakeFarmSounds({{"CropPlop", TestClip("plop", 0.1f, 0.5f)}});
    game->AddToInventory(wheat, 3, true);
    Touch();
    // The icon flies for 0.6 s from the merchant to the strip's cell.
    Step(33);
    EXPECT_EQ(backend.PlayCount("plop"), 0);
    Step(5);
    EXPECT_EQ(backend.PlayCount("plop"), 1);
}

TEST_F(SellTest, WorkOnCropCellsIsSlower) {
    auto* cell = engine::GameObject::Create("FieldCellWheat")->AddComponent<FieldCell>();
    EXPECT_EQ(GameController::GetSpeedMultiplierForDetectableType(cell), 0.4f);
    EXPECT_EQ(GameController::GetSpeedMultiplierForDetectableType(merchant), 1.0f);
    // Null is a valid argument and gives the normal speed.
    EXPECT_EQ(GameController::GetSpeedMultiplierForDetectableType(nullptr), 1.0f);
}

}  // namespace
