// Coins, diamonds, the piggy bank and the crop inventory of the game controller.
#include <gtest/gtest.h>

#include <limits>

#include "actors/Merchand.h"
#include "actors/PlayerController.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "monetisation/PopUpPiggyBank.h"
#include "tests/core/gamecontroller/GameControllerTest.h"
#include "ui/PopupWorker.h"
#include "ui/TutoManager.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::DateTime;
using namespace pf::test;

namespace {

// Each test runs on a started game and checks one of its money or crop rules against up to three
// views of the state: the live controller, the in-memory records behind `save` and `world`, and
// the file that ReadSave loads back. Tests often write straight into the records to set up a
// balance, a level or a time stamp, then call the controller and compare. As the file is loaded
// anew on each read, it shows whether a call saved or only changed memory.
class MoneyTest : public StartedGameTest {
protected:
    void SetUp() override {
        StartedGameTest::SetUp();
        // Has to follow the base SetUp, which starts the game and fills `save`; before that the
        // pointer is null.
        world = save->CurrentWorld();
    }
    // The merchant sits on an object of its own and belongs to no world until a test puts it in
    // the current world's Merchants list.
    Merchand* MakeMerchand(const std::string& name, std::vector<std::shared_ptr<CropData>> crops) {
        auto* m = engine::GameObject::Create(name)->AddComponent<Merchand>();
        m->Crops = std::move(crops);
        return m;
    }
    std::shared_ptr<WorldSave> world;
};

// SpendMoney answers with what it really took, not with what was asked: 50 from 30 takes 30 and
// leaves 0. A debt is left alone, so 10 from -5 takes 0 and the balance stays at -5. The "add"
// case has no answer, hence its 0.
TEST_F(MoneyTest, AddingAndSpendingCoinsFollowTheBalanceIntoTheWorldRecord) {
    struct Case {
        double balance;
        const char* op;
        double amount;
        double balanceAfter;
        double answer;
    } cases[] = {
        {30, "add", 12, 42, 0},   {30, "spend", 50, 0, 30}, {30, "spend", 20, 10, 20},
        {30, "spend", 30, 0, 30}, {0, "spend", 10, 0, 0},   {-5, "spend", 10, -5, 0},
    };
    for (const auto& c : cases) {
        game->SetCurrency(HugeNumber(c.balance), 0);
        HugeNumber answer(0);
        if (std::string(c.op) == "add") game->AddMoney(HugeNumber(c.amount));
        else answer = game->SpendMoney(HugeNumber(c.amount));
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.amount) + " from " + std::to_string(c.balance));
        EXPECT_EQ(game->CurrencyAmount(), HugeNumber(c.balanceAfter));
        EXPECT_EQ(answer, HugeNumber(c.answer));
        EXPECT_EQ(world->Balance, game->CurrencyAmount());
    }
    // Nothing of it is written until the next save.
    EXPECT_FALSE(ReadSave());
}

// The exponent counts thousands, so 5 with exponent 2 is 5 * 1000 * 1000 = 5000000. When the first
// argument already carries an exponent of its own, the second argument changes nothing: (3, 4)
// stays (3, 4) despite the 9.
TEST_F(MoneyTest, SetCurrencyTakesAMantissaAndAThousandsExponent) {
    game->SetCurrency(5, 2);
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(5000000));
    game->SetCurrency(HugeNumber(3, 4), 9);
    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(3, 4));
}

// The expected 45 rests on a new game starting with 30 diamonds. Removal is all or nothing, unlike
// spending coins: 46 of 45 is refused outright, a negative amount is refused rather than added,
// and exactly 45 empties the balance.
TEST_F(MoneyTest, DiamondsSaveAtOnceAndCannotBeOverdrawn) {
    game->AddHC(15);
    EXPECT_EQ(save->HCBalance, 45);
    ASSERT_TRUE(ReadSave());
    EXPECT_EQ(ReadSave()->GameSave->HCBalance, 45);

    EXPECT_FALSE(game->TryToRemoveHC(46));
    EXPECT_FALSE(game->TryToRemoveHC(-10));
    EXPECT_EQ(save->HCBalance, 45);
    EXPECT_TRUE(game->TryToRemoveHC(45));
    EXPECT_EQ(save->HCBalance, 0);
    EXPECT_EQ(ReadSave()->GameSave->HCBalance, 0);
}

TEST_F(MoneyTest, SkinPricesRoundToFivesWithHalvesToEven) {
    EXPECT_EQ(GameController::Round(12.5, 5), 10);
    EXPECT_EQ(GameController::Round(17.5, 5), 20);
    EXPECT_EQ(GameController::Round(13, 5), 15);
    game->SkinStartPrice = 0;
    game->SkinPriceMultiplier = 12.5f;
    game->SkinMaxPrice = 400;
    EXPECT_EQ(game->GetSkinPrice(1), 10);
    EXPECT_EQ(game->GetSkinPrice(3), 40);
    EXPECT_EQ(game->GetSkinPrice(100), 400);
}

// Modulus 0 means plain rounding to a whole number, still with halves to even, so -7.5 becomes -8.
// The smallest int is written as a subtraction because 2147483648 itself does not fit an int.
TEST_F(MoneyTest, RoundingStopsAtTheIntRangeAndReadsNothingAsZero) {
    struct Case {
        double source;
        int modulus;
        int expected;
    } cases[] = {{1e300, 5, 2147483647}, {-1e300, 5, -2147483647 - 1}, {std::numeric_limits<double>::quiet_NaN(), 5, 0},
                 {std::numeric_limits<double>::infinity(), 0, 2147483647}, {-7.5, 0, -8}};
    for (const auto& c : cases) EXPECT_EQ(GameController::Round(c.source, c.modulus), c.expected) << c.source;
}

TEST_F(MoneyTest, TheUnlockSkinPromptNeedsNetworkDiamondsAndTheCooldown) {
    game->SkinStartPrice = 20;
    game->SkinMaxPrice = 1000;
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(game->TryShowUnlockSkinTuto());
    // An exact match, so the clock must not advance between the call and this check.
    EXPECT_EQ(save->LastUnlockSkinTutoShown, DateTime::Now());
    // The lesson holds the farmer until it is answered; here it lets go at once.
    EXPECT_TRUE(scene.player->IsFreeze);
    scene.player->UnFreeze();
    EXPECT_FALSE(game->TryShowUnlockSkinTuto());  // cooldown
    // From here on one condition is broken at a time and then put right. The refused calls must
    // leave this stamp alone, or the last call would fall into the cooldown again.
    save->LastUnlockSkinTutoShown = DateTime::Now().AddSeconds(-3001);
    scene.piggyBank->Show();  // not over the piggy-bank popup
    EXPECT_FALSE(game->TryShowUnlockSkinTuto());
    scene.piggyBank->VisualRoot->SetActive(false);
    // One diamond short of the start price of 20; the balance of exactly 20 further down is
    // enough.
    save->HCBalance = 19;
    EXPECT_FALSE(game->TryShowUnlockSkinTuto());
    save->HCBalance = 20;
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(game->TryShowUnlockSkinTuto());
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(game->TryShowUnlockSkinTuto());
}

// The capacity grows by a fixed step per level, not by compounding: 100 * (1 + 2 * (1.5 - 1)) =
// 200, where compounding would give 225. With 150 in the bank, 50 are missing and the ratio is 150
// / 200.
TEST_F(MoneyTest, ThePiggyBankGrowsWithItsLevel) {
    game->SecondThreshold = 100;
    game->PiggyBankEvolutionMultiplier = 1.5f;
    save->PiggyBankLevel = 2;
    EXPECT_EQ(game->PiggyBankSecondThreshold(), 200);
    save->PiggyBankBalance = 150;
    EXPECT_EQ(game->GetPiggyBankRemainingHC(), 50);
    EXPECT_FLOAT_EQ(game->PiggyBankRatio(), 0.75f);
    EXPECT_FALSE(game->PiggyBankIsFull());
}

// Levels and play times read from a save can be anything; the bank never goes below zero.
TEST_F(MoneyTest, TheBankStaysWithinItsBoundsWhateverTheSaveHolds) {
    // A deposit of 90 comes from 3 hours, or 180 minutes, at a rate of 2, so the rate acts as
    // minutes per diamond. The capacity of -400 is 100 * (1 + 10 * (0.5 - 1)).
    struct Case {
        const char* what;
        int level;
        float playTime;
        int ratePerMinute;
        int capacity;
        int deposit;
    } cases[] = {
        {"a level beyond the int range", 2000000000, 3 * 3600, 2, 2147483647, 90},
        {"a shrinking bank", 10, 3 * 3600, 2, -400, 0},
        {"a play time from nowhere", 0, std::numeric_limits<float>::quiet_NaN(), 2, 100, 0},
        {"a negative play time", 0, -3600, 2, 100, 0},
        {"no rate", 0, 3 * 3600, 0, 100, 0},
        {"an endless play time", 0, std::numeric_limits<float>::infinity(), 2, 100, 100},
    };
    game->SecondThreshold = 100;
    // No diamonds for parcels, so that play time alone decides the deposit.
    game->UnlockHCGainAmount = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The multiplier is not in the table: a negative capacity in the row selects the shrinking
        // bank.
        game->PiggyBankEvolutionMultiplier = c.capacity < 0 ? 0.5f : 1.5f;
        save->PiggyBankLevel = c.level;
        save->PiggyBankBalance = 0;
        save->PlayTime = c.playTime;
        game->CompensationHCPerMinute = c.ratePerMinute;
        EXPECT_EQ(game->PiggyBankSecondThreshold(), c.capacity);
        game->CompensateHCForOldPlayers();
        EXPECT_EQ(save->PiggyBankBalance, c.deposit);
        // A capacity below zero must not pull the balance down to it when a deposit is clamped.
        game->AddToPiggyBank(5);
        EXPECT_GE(save->PiggyBankBalance, 0);
    }
}

// Of the 5 deposited on top of 97 only 3 fit. Once the bank is full, the next mark to report
// becomes -1, meaning that none is left.
TEST_F(MoneyTest, DepositsStopAtTheCapacityAndEndTheFillTracking) {
    game->SecondThreshold = 100;
    save->PiggyBankBalance = 97;
    save->PbNextRatioTracking = 0.1f;
    game->AddToPiggyBank(5);
    EXPECT_EQ(save->PiggyBankBalance, 100);
    EXPECT_EQ(save->PbNextRatioTracking, -1);

    // An over-full bank neither takes nor gives back.
    save->PiggyBankBalance = 130;
    game->AddToPiggyBank(5);
    EXPECT_EQ(save->PiggyBankBalance, 130);
}

TEST_F(MoneyTest, EachTenthOfTheBankIsReportedOnce) {
    game->SecondThreshold = 100;
    save->PiggyBankBalance = 9;
    save->PbNextRatioTracking = 0.1f;
    // The capture has to exist before the deposit that writes the message.
    engine::ScopedLogCapture log;
    game->AddToPiggyBank(1);
    EXPECT_TRUE(log.Contains("Piggy bank reached : 10Percent"));
    EXPECT_NEAR(save->PbNextRatioTracking, 0.2f, 1e-6);
    // 11 of 100 is past the old mark of 0.1 but short of 0.2, so the mark stays where it is.
    game->AddToPiggyBank(1);
    EXPECT_NEAR(save->PbNextRatioTracking, 0.2f, 1e-6);
}

TEST_F(MoneyTest, AReadyBankPromptsItsPopupASecondLaterInRealTime) {
    game->FirstThreshold = 10;
    game->SecondThreshold = 100;
    save->PiggyBankBalance = 20;
    save->LastPiggyBankOpenDT = DateTime::Now().AddSeconds(-601);
    game->AddToPiggyBank(1);
    // With game time stopped, the popup can open only if its delay counts real time.
    engine::Time::SetTimeScale(0);
    Step(55);
    EXPECT_FALSE(scene.piggyBank->IsOpened());
    Step(10);
    EXPECT_TRUE(scene.piggyBank->IsOpened());
    EXPECT_GT(save->LastPiggyBankOpenDT, DateTime::Now().AddSeconds(-0.2));
    engine::Time::SetTimeScale(1);

    // Not over another popup, in the tutorial, or within the cooldown.
    scene.piggyBank->VisualRoot->SetActive(false);
    // Each obstacle below is lifted before the next one is set, and the last call succeeds with
    // all of them gone, so every refusal has a single cause.
    save->LastPiggyBankOpenDT = DateTime::Now().AddSeconds(-601);
    scene.workerPopup->Open();
    EXPECT_FALSE(game->TryShowPiggyBankPopUp());
    scene.workerPopup->Close();
    scene.tutorial->TutoTargetParcel = ParcelAt(1, -3);
    EXPECT_FALSE(game->TryShowPiggyBankPopUp());
    scene.tutorial->TutoTargetParcel = {};
    save->LastPiggyBankOpenDT = DateTime::Now();
    EXPECT_FALSE(game->TryShowPiggyBankPopUp());
    save->LastPiggyBankOpenDT = DateTime::Now().AddSeconds(-601);
    EXPECT_TRUE(game->TryShowPiggyBankPopUp());
}

// The thirty parcels pay 2000 at 100 each, so only twenty of them count. The 180 minutes of play
// go to the bank as 90 and not to the diamond balance, which starts at 0 here to keep the two
// apart.
TEST_F(MoneyTest, OldPlayersGetDiamondsPerParcelAndPlayTimeInTheBank) {
    game->UnlockHCGainAmount = 100;
    game->SecondThreshold = 1000;
    for (int i = 0; i < 30; ++i) world->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(i, 0));
    save->PlayTime = 3 * 3600;
    save->HCBalance = 0;
    game->CompensateHCForOldPlayers();
    EXPECT_EQ(save->HCBalance, 2000);
    EXPECT_EQ(save->PiggyBankBalance, 90);
    EXPECT_EQ(ReadSave()->GameSave->HCBalance, 2000);
}

TEST_F(MoneyTest, TheFreeChestOpensEveryFourHours) {
    save->LastFreeChestClaim = DateTime::Now().AddHours(-3.9);
    EXPECT_FALSE(game->IsFreeChestClaimable());
    save->LastFreeChestClaim = DateTime::Now().AddHours(-4.1);
    EXPECT_TRUE(game->IsFreeChestClaimable());
}

TEST_F(MoneyTest, UnlockingAParcelRecordsItAndSaves) {
    game->UnlockParcel(ParcelPosition(2, 3));
    ASSERT_EQ(world->UnlockedParcels.size(), 1u);
    EXPECT_EQ(*world->UnlockedParcels[0], ParcelPosition(2, 3));
    EXPECT_EQ(ReadSave()->GameSave->WorldSaves[0]->UnlockedParcels.size(), 1u);
    EXPECT_EQ(world->LandBalance(), 1);
}

// The cases share one inventory, so their order matters. An absent crop is not entered by a
// negative amount, nor by 0 when zeros are hidden. Once wheat is held at 0, -2 takes it below zero
// and it stays held. The total is then 9 - 2 = 7.
TEST_F(MoneyTest, AddingToTheInventory) {
    auto wheat = Crop("Wheat");
    auto corn = Crop("Corn");
    struct Case {
        std::shared_ptr<CropData> crop;
        int amount;
        bool hideZero;
        bool held;
        int count;
    } cases[] = {
        {wheat, 0, true, false, 0},  {wheat, -3, false, false, 0}, {wheat, 0, false, true, 0},
        {wheat, -2, true, true, -2}, {corn, 5, true, true, 5},     {corn, 4, true, true, 9},
    };
    for (const auto& c : cases) {
        game->AddToInventory(c.crop, c.amount, c.hideZero);
        SCOPED_TRACE(c.crop->cropName + " " + std::to_string(c.amount));
        EXPECT_EQ(game->Inventory.Contains(c.crop), c.held);
        EXPECT_EQ(game->Inventory.Count(c.crop), c.count);
    }
    EXPECT_EQ(game->GetInventoryTotalCount(), 7);
}

TEST_F(MoneyTest, ANewCropRefreshesTheSignsOfActiveMerchants) {
    auto wheat = Crop("Wheat");
    Merchand* active = MakeMerchand("A", {wheat});
    Merchand* asleep = MakeMerchand("B", {wheat});
    asleep->gameObject()->SetActive(false);
    worlds->CurrentWorld()->Merchants = {active, asleep};
    game->AddToInventory(wheat, 3, true);
    EXPECT_TRUE(active->SignIsVisible());
    EXPECT_FALSE(asleep->SignIsVisible());
}

// Adding to a held crop keeps its place, but removing wheat gives its place up, so it returns
// behind the tomato.
TEST_F(MoneyTest, TheInventoryKeepsTheOrderCropsWereAddedIn) {
    auto a = Crop("Wheat"), b = Crop("Corn"), c = Crop("Tomato");
    game->AddToInventory(b, 1, true);
    game->AddToInventory(a, 1, true);
    game->AddToInventory(c, 1, true);
    game->AddToInventory(b, 5, true);
    game->Inventory.Remove(a);
    game->AddToInventory(a, 2, true);
    std::vector<std::string> order;
    for (const auto& [crop, count] : game->Inventory) order.push_back(crop->cropName + std::to_string(count));
    EXPECT_EQ(order, (std::vector<std::string>{"Corn6", "Tomato1", "Wheat2"}));

    game->UpdateCropsSave();
    ASSERT_EQ(world->Crops.size(), 3u);
    EXPECT_EQ(world->Crops[0]->Name, "Corn");
    EXPECT_EQ(world->Crops[0]->Amount, 6);
    game->Inventory.Remove(b);
    game->UpdateCropsSave();
    EXPECT_EQ(world->Crops[0]->Amount, 6);  // crops that left keep their last amount
}

TEST_F(MoneyTest, AWorldLoadRebuildsTheInventoryFromItsRecordAndKeepsWhatItCannotShow) {
    auto wheat = GameController::GetCropDataByName("Wheat");
    auto corn = GameController::GetCropDataByName("Corn");
    ASSERT_TRUE(wheat && corn);
    EXPECT_EQ(GameController::GetCropDataByName("Wheat"), wheat);  // one shared definition
    EXPECT_FALSE(GameController::GetCropDataByName("Nope"));
    // The world tunes corn (its field), not wheat.
    world->Balance = HugeNumber(1234);
    // Only corn should reach the inventory, and the two others surround the entry order that the
    // record must keep after the update.
    world->Crops = {std::make_shared<CropSave>("Wheat", 12), std::make_shared<CropSave>("Nope", 2),
                    std::make_shared<CropSave>("Corn", 4)};
    worlds->ChangeWorld(0);
    Step();

    EXPECT_EQ(game->CurrencyAmount(), HugeNumber(1234));
    ASSERT_EQ(game->Inventory.Size(), 1u);
    EXPECT_EQ(game->Inventory.Count(corn), 4);
    // The crops the world does not price, or that have no definition, stay in the record.
    game->UpdateCropsSave();
    ASSERT_EQ(world->Crops.size(), 3u);
    EXPECT_EQ(world->Crops[0]->Name, "Wheat");
    EXPECT_EQ(world->Crops[0]->Amount, 12);
    EXPECT_EQ(world->Crops[1]->Name, "Nope");
    EXPECT_EQ(world->Crops[1]->Amount, 2);
    EXPECT_EQ(world->Crops[2]->Amount, 4);
}

TEST_F(MoneyTest, CropCountsStopAtTheEndsOfTheirRange) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    auto corn = Crop("Corn"), wheat = Crop("Wheat");
    game->AddToInventory(corn, kMax - 3, false);
    game->AddToInventory(corn, 10, false);
    EXPECT_EQ(game->Inventory.Count(corn), kMax);
    game->AddToInventory(wheat, kMax, false);
    EXPECT_EQ(game->GetInventoryTotalCount(), kMax);
    // The first call brings wheat from the maximum to -1; the second would pass the minimum and
    // stops there.
    game->AddToInventory(wheat, kMin, false);
    game->AddToInventory(wheat, kMin, false);
    EXPECT_EQ(game->Inventory.Count(wheat), kMin);
}

// Crops are found by asset name, "WheatData", and only after AllCrops has collected them from the
// merchants. The list keeps the duplicate, yet a request for 5 gives 5, not 10.
TEST_F(MoneyTest, TheConsoleGivesCropsTheMerchantsBuyByAssetName) {
    auto wheat = GameController::GetCropDataByName("Wheat");
    worlds->CurrentWorld()->Merchants = {MakeMerchand("M", {wheat, wheat})};
    game->GetCrop("WheatData", 5);  // nothing collected yet
    EXPECT_TRUE(game->Inventory.Empty());
    EXPECT_EQ(GameController::AllCrops(), (std::vector<std::string>{"WheatData", "WheatData"}));
    game->GetCrop("WheatData", 5);
    game->GetCrop("Nope", 5);
    EXPECT_EQ(game->Inventory.Count(wheat), 5);
    EXPECT_EQ(world->Crops.size(), 1u);
}

}  // namespace
