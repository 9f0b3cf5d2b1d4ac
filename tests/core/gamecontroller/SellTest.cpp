// Selling to merchants and the crop prices.
#include <gtest/gtest.h>

#include "core/FarmSoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/loop/Time.h"
#include "tests/core/gamecontroller/GameControllerFakes.h"
#include "tests/core/sound/TestSounds.h"

using namespace pf::test;

namespace {

class SellTest : public StartedGameTest {
protected:
    void SetUp() override {
        StartedGameTest::SetUp();
        merchant = engine::GameObject::Create("Merchand")->AddComponent<FakeMerchand>();
        wheat = MakeCrop("Wheat");
        pumpkin = MakeCrop("Pumpkin");
        merchant->Buys = {pumpkin, wheat};
        World().Tune(wheat, 2, 1);
        World().Tune(pumpkin, 5, 1);
        Calls().clear();
    }
    FakeWorld& World() { return *scene.world->World; }
    // One sale by touch; the gains handed over are collected.
    HugeNumber Touch(float speed = 1) {
        return game->Sell(merchant, [this](const HugeNumber& g) { handedOver.push_back(g); }, merchant->transform(),
                          speed);
    }

    FakeMerchand* merchant = nullptr;
    std::shared_ptr<CropData> wheat, pumpkin;
    std::vector<HugeNumber> handedOver;
};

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

TEST_F(SellTest, TheEarliestAddedCropGoesFirst) {
    game->AddToInventory(wheat, 3, true);
    game->AddToInventory(pumpkin, 40, true);
    EXPECT_EQ(Touch(), HugeNumber(4));  // 2 wheat at 2
    EXPECT_EQ(game->Inventory.Count(wheat), 1);
    EXPECT_EQ(Touch(), HugeNumber(2));
    EXPECT_FALSE(game->Inventory.Contains(wheat));
    EXPECT_EQ(Touch(), HugeNumber(45));  // 9 pumpkins: Lerp(2, 100, 0.08) = 9.84
    EXPECT_EQ(game->Inventory.Count(pumpkin), 31);
}

TEST_F(SellTest, TheGainArrivesSixTenthsOfASecondLaterInRealTime) {
    game->AddToInventory(wheat, 3, true);
    engine::Time::SetTimeScale(0);
    const HugeNumber gain = Touch();
    World().GetCropDataValue(wheat, false)->DropValue = 1000;  // a later price change does not count
    Step(33);
    EXPECT_TRUE(handedOver.empty());
    Step(5);
    ASSERT_EQ(handedOver.size(), 1u);
    EXPECT_EQ(handedOver[0], gain);
    EXPECT_EQ(gain, HugeNumber(4));
}

TEST_F(SellTest, SellingOutRemovesTheCropAtOnceAndItsCellShortlyAfter) {
    game->AddToInventory(wheat, 2, true);
    Touch();
    EXPECT_FALSE(game->Inventory.Contains(wheat));
    auto record = save->CurrentWorld();
    ASSERT_EQ(record->Crops.size(), 1u);
    EXPECT_EQ(record->Crops[0]->Amount, 0);
    EXPECT_TRUE(CallsStarting("ui:removecell").empty());
    Step(13);
    EXPECT_EQ(CallsStarting("ui:removecell"), std::vector<std::string>{"ui:removecell Wheat"});
    EXPECT_EQ(merchant->Flushes, 1);  // it buys nothing more the player holds
    EXPECT_EQ(merchant->Sold, HugeNumber(4));
}

TEST_F(SellTest, AMerchantThatBuysNothingHeldGetsNothing) {
    game->AddToInventory(MakeCrop("Corn"), 10, true);
    EXPECT_EQ(Touch(), HugeNumber(0));
    Step(60);
    EXPECT_TRUE(handedOver.empty());
    EXPECT_TRUE(CallsStarting("ui:flycrop").empty());
}

TEST_F(SellTest, PetsAndTheSkinRaiseTheGain) {
    struct Case {
        bool cat, nianShou;
        float skin;
        double factor;
    } cases[] = {{false, false, 1, 1}, {true, false, 1, 1.25}, {false, true, 1, 1.15}, {true, true, 1, 1.4},
                 {true, true, 1.2f, 1.6}};
    for (const auto& c : cases) {
        save->UnlockedPets.clear();
        save->AnimalTrials.clear();
        if (c.cat) save->UnlockPet("Cat");
        if (c.nianShou) save->AddAnimalTrial("NianShou", 3600);  // rented
        const float skin = c.skin;
        GameControllerHooks::SkinCoinMultiplier = [skin] { return skin; };
        game->Inventory.Clear();
        game->AddToInventory(pumpkin, 20, true);  // a batch of 5 at 5 coins
        const HugeNumber gain = Touch();
        EXPECT_NEAR(gain.ToLossyDouble(), 25 * c.factor, 1e-4) << c.cat << c.nianShou << c.skin;
    }
}

TEST_F(SellTest, PricesAreRoundedThenInflated) {
    auto carrot = MakeCrop("Carrot");
    World().Tune(carrot, 2, 0.2f);
    scene.world->Levels[carrot.get()] = 3;  // level 2 counting from 0
    EXPECT_EQ(GameController::GetCropPrice(carrot), HugeNumber(2));  // 2.4 rounded
    scene.world->Inflation = 3;
    EXPECT_EQ(GameController::GetCropPriceWithInflation(carrot), HugeNumber(6));

    GameController::CropLevels levels{{carrot.get(), 10}};
    EXPECT_EQ(GameController::GetCropPrice(carrot, &levels), HugeNumber(4));
    GameController::CropLevels other{{wheat.get(), 10}};
    EXPECT_EQ(GameController::GetCropPrice(carrot, &other), HugeNumber(2));  // a missing crop counts as level 1

    GameController::GainsMultiplier = 10;
    EXPECT_EQ(GameController::GetCropPrice(carrot), HugeNumber(24));
    GameController::GainsMultiplier = 1;
}

TEST_F(SellTest, AnUntunedCropSellsForNothingRatherThanCosting) {
    auto stray = MakeCrop("Stray");
    merchant->Buys = {stray};
    game->AddToInventory(stray, 4, true);
    EXPECT_EQ(Touch(), HugeNumber(0));
    EXPECT_EQ(game->Inventory.Count(stray), 2);
}

TEST_F(SellTest, AnEmptyStackLeavesForNothing) {
    game->AddToInventory(wheat, 0, false);
    EXPECT_EQ(Touch(), HugeNumber(0));
    EXPECT_FALSE(game->Inventory.Contains(wheat));
}

TEST_F(SellTest, AMerchantGoneBeforeTheHandOverIsNotCalled) {
    game->AddToInventory(wheat, 3, true);
    Touch();
    engine::Object::Destroy(merchant->gameObject());
    Step(60);
    EXPECT_TRUE(handedOver.empty());
}

TEST_F(SellTest, TheCropFliesToTheMerchantAndPlopsOnArrival) {
    engine::Audio::InstallNull();
    auto& backend = static_cast<engine::NullAudioBackend&>(*engine::Audio::Backend());
    MakeFarmSounds({{"CropPlop", TestClip("plop", 0.1f, 0.5f)}});

    game->AddToInventory(wheat, 3, true);
    Touch();
    ASSERT_EQ(scene.ui->Flights.size(), 1u);
    EXPECT_EQ(scene.ui->Flights[0].duration, 0.6f);
    EXPECT_FALSE(scene.ui->Flights[0].toInventory);
    scene.ui->Flights[0].onComplete();
    Step();
    EXPECT_EQ(backend.PlayCount("plop"), 1);
}

TEST_F(SellTest, WorkOnCropCellsIsSlower) {
    struct Cell : engine::Behaviour, IFieldCell {};
    auto* cell = engine::GameObject::Create("FieldCellWheat")->AddComponent<Cell>();
    EXPECT_EQ(GameController::GetSpeedMultiplierForDetectableType(cell), 0.4f);
    EXPECT_EQ(GameController::GetSpeedMultiplierForDetectableType(merchant), 1.0f);
    EXPECT_EQ(GameController::GetSpeedMultiplierForDetectableType(nullptr), 1.0f);
}

}  // namespace
