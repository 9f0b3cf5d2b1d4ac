// The operations of the save records: world records, look-ups, rentals and the super farmer.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "actors/PlayerController.h"
#include "core/FarmSave.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"
#include "world/WorldController.h"

using engine::Clock;
using engine::DateTime;

namespace {

// Rental times and Clock::Advance both count in seconds.
constexpr double kHour = 3600;

// The tests call the records' methods directly, without any save text. Time moves only through
// Clock::Advance, so dates can be compared exactly and a rental can be run out at will. Several
// records look up a live component, such as the world controller, the game controller or the game
// manager. Those tests create the object first, and some also check the answer without it.
class SaveRecordsTest : public pf::test::EngineTest {
protected:
    // Map-unlock events reported (each logs "--self_map").
    static int MapEvents(const engine::ScopedLogCapture& log) {
        int n = 0;
        // The const is cast away only to reach Sink(); the entries are just read.
        for (const auto& e : const_cast<engine::ScopedLogCapture&>(log).Sink().Entries())
            if (e.line.find("--self_map") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SaveRecordsTest, ANewWorldRecordHasSevenCoinsAndItsCreationTime) {
    WorldSave world;
    EXPECT_EQ(world.Balance, HugeNumber(7));
    EXPECT_TRUE(world.Crops.empty() && world.Barns.empty() && world.UnlockedParcels.empty());
    EXPECT_EQ(world.LastSavedTime, DateTime::Now());
    EXPECT_EQ(world.LastExitTime, world.LastSavedTime);
    EXPECT_EQ(world.LastSavedTime.Kind(), engine::DateTimeKind::Local);
}

TEST_F(SaveRecordsTest, WorldRecordsAreAppendedUpToTheIndexWithOneEventEach) {
    FarmSave farm;
    // Made before the capture starts, so the event of world 0 is not in the count below.
    farm.GetWorldSave(0, true);
    engine::ScopedLogCapture log;
    // Without the create flag a missing record gives null and the list stays as it is.
    EXPECT_EQ(farm.GetWorldSave(2, false), nullptr);
    EXPECT_EQ(farm.WorldSaves.size(), 1u);
    auto third = farm.GetWorldSave(2, true);
    ASSERT_TRUE(third);
    EXPECT_EQ(farm.WorldSaves.size(), 3u);
    EXPECT_EQ(farm.WorldSaves[2], third);
    // Records 1 and 2 were both missing, and each one added reports its own event, also the one
    // that only fills the gap.
    EXPECT_EQ(MapEvents(log), 2);
    EXPECT_EQ(farm.GetWorldSave(-1, true), nullptr);
}

TEST_F(SaveRecordsTest, TheCurrentWorldComesFromTheWorldController) {
    FarmSave farm;
    farm.GetWorldSave(1, true);
    // Two records exist, but with no world controller there is no current world.
    EXPECT_EQ(farm.CurrentWorld(), nullptr);
    auto* worlds = engine::GameObject::Create("WorldController")->AddComponent<WorldController>();
    worlds->CurrentWorldIndex = 1;
    EXPECT_EQ(farm.CurrentWorld(), farm.WorldSaves[1]);
    // Index 2 is one past the two records. Asking for the current world does not create one.
    worlds->CurrentWorldIndex = 2;
    EXPECT_EQ(farm.CurrentWorld(), nullptr);
}

TEST_F(SaveRecordsTest, LookUpsAnswerTheLastMatchAndCreateOnce) {
    WorldSave world;
    auto barn = world.GetBarnSave("Barn", true);
    EXPECT_EQ(world.GetBarnSave("Barn", true), barn);
    EXPECT_EQ(world.Barns.size(), 1u);
    EXPECT_EQ(world.GetBarnSave("Other", false), nullptr);

    world.ParcelWallets.push_back(std::make_shared<ParcelWallet>(1, 2, HugeNumber(5)));
    world.ParcelWallets.push_back(std::make_shared<ParcelWallet>(1, 2, HugeNumber(9)));
    // Two wallets share the parcel, and the later one, holding 9, is the answer.
    EXPECT_EQ(world.GetWalletForParcel({1, 2}, false)->Wallet, HugeNumber(9));
    world.RemoveWalletForParcel({4, 4});
    EXPECT_EQ(world.ParcelWallets.size(), 2u);
    // Removing takes out both wallets of the parcel, not just the one a look-up would give. The
    // call for {4, 4} above matched nothing and changed nothing.
    world.RemoveWalletForParcel({1, 2});
    EXPECT_TRUE(world.ParcelWallets.empty());
    auto made = world.GetWalletForParcel({3, 3}, true);
    EXPECT_EQ(made->Wallet, HugeNumber(0));
    // Having a wallet does not make a parcel unlocked.
    EXPECT_TRUE(world.IsParcelUnlocked({3, 3}) == false);
}

TEST_F(SaveRecordsTest, ANewBarnPaysItsThirdWorkerWithAVideoWhileTheGameAsks) {
    // With no game controller in the scene, the third worker is not set to be paid with a video.
    EXPECT_FALSE(BarnSave("Barn").UpgradeIsAd[2]);
    // The flag is read when a barn is made with an ID, so it has to be set before the next line.
    engine::GameObject::Create("GameController")->AddComponent<GameController>()->UseAdOnThirdWorker = true;
    const BarnSave barn("Barn");
    EXPECT_EQ(barn.UpgradeIsAd, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(barn.WorkersUpgradesIndexes, (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(barn.SkinIDs[1], "BaseWorker");
    EXPECT_FALSE(BarnSave().UpgradeIsAd[2]);  // a record read from the file keeps the file's
}

TEST_F(SaveRecordsTest, DiamondsAndThePiggyBankStopAtTheEndsOfTheirRange) {
    // These cases would leave the range of int in plain arithmetic, which is undefined for signed
    // numbers. Taking kMin from 20 means adding 2147483648, which no int can hold, so the result
    // stops at kMax. Removing never leaves the bank below 0, even from a negative balance, and
    // removing -5 from 20 gives 25.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* op;
        int balance, amount, after;
    } cases[] = {
        {"hc", kMax - 5, 10, kMax},   {"hc", kMax, kMax, kMax},       {"hc", kMin + 3, -10, kMin},
        {"hc", 30, 12, 42},           {"bank", kMax - 1, 2, kMax},    {"bank", 5, kMax, kMax},
        {"bank", 5, 7, 12},           {"unbank", 20, kMin, kMax},     {"unbank", 20, 50, 0},
        {"unbank", kMin + 1, 5, 0},   {"unbank", 20, -5, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.amount) + " on " + std::to_string(c.balance));
        FarmSave farm;
        // Made a string so that the comparisons below look at the text and not at the pointer.
        const std::string op = c.op;
        if (op == "hc") {
            farm.HCBalance = c.balance;
            farm.AddHC(c.amount);
            EXPECT_EQ(farm.HCBalance, c.after);
        } else {
            farm.PiggyBankBalance = c.balance;
            if (op == "bank") farm.AddToPiggyBank(c.amount);
            else farm.RemoveToPiggyBank(c.amount);
            EXPECT_EQ(farm.PiggyBankBalance, c.after);
        }
    }
}

TEST_F(SaveRecordsTest, PiggyBankSkinsPetsAndPlacements) {
    FarmSave farm;
    farm.PiggyBankBalance = 20;
    farm.RemoveToPiggyBank(50);
    EXPECT_EQ(farm.PiggyBankBalance, 0);

    farm.UnlockSkin("Cowboy");
    farm.UnlockSkin("Cowboy");
    EXPECT_EQ(farm.UnlockedSkins.size(), 1u);
    // Unlocking a skin also puts it on the player.
    EXPECT_EQ(farm.PlayerSkinID, "Cowboy");

    EXPECT_EQ(farm.GetGIPlacementTriggers("box_zozi"), 0);
    farm.IncreaseGIPlacementTriggers("box_zozi");
    EXPECT_EQ(farm.GetGIPlacementTriggers("box_zozi"), 1);

    farm.AddAnimalTrial("Cat", 10);
    EXPECT_TRUE(farm.HasPet("Cat"));
    // The trial lasts 10 seconds, so it is over by now. The check on the next line is what removes
    // its record.
    Clock::Advance(20);
    EXPECT_FALSE(farm.IsAnimalTrialActive("Cat"));  // ended: removed, and its ID is gone
    EXPECT_TRUE(farm.AnimalTrials.empty());
    EXPECT_FALSE(farm.HasPet("Cat"));
    farm.UnlockPet("Cat");
    farm.UnlockPet("Cat");
    EXPECT_EQ(farm.UnlockedPets.size(), 1u);
}

TEST_F(SaveRecordsTest, EarlyGameNeedsEveryCondition) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the changes captures anything.
        void (*change)(FarmSave&);
        bool early;
    };
    // Each case changes one thing in a record that is otherwise early game, so a false answer
    // comes from that change alone. 2700 seconds is exactly 45 minutes, and that already ends the
    // early game.
    const Case cases[] = {
        {"fresh", [](FarmSave&) {}, true},
        {"played 45 min", [](FarmSave& f) { f.PlayTime = 2700; }, false},
        {"three skins", [](FarmSave& f) { f.UnlockedSkins = {"a", "b", "c"}; }, false},
        {"a second world", [](FarmSave& f) { f.GetWorldSave(1, true); }, false},
        {"26 parcels",
         [](FarmSave& f) {
             for (int i = 0; i < 26; ++i) f.WorldSaves[0]->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(i, 0));
         },
         false},
        {"51 diamonds", [](FarmSave& f) { f.HCBalance = 51; }, false},
        {"no world", [](FarmSave& f) { f.WorldSaves.clear(); }, false},
    };
    for (const auto& c : cases) {
        FarmSave farm;
        // World 0 has to exist before the change runs, since the parcel case writes into it.
        farm.GetWorldSave(0, true);
        c.change(farm);
        EXPECT_EQ(farm.IsEarlyGame(), c.early) << c.what;
    }
}

// Barn and bike rentals run on the wall clock, also while the game is closed, and report
// their end to the game controller at the first check that sees it (the bike's end takes the
// player off the bike).
TEST_F(SaveRecordsTest, RentalCountdowns) {
    auto* player = engine::GameObject::Create("Player")->AddComponent<PlayerController>();
    engine::GameObject::Create("GameController")->AddComponent<GameController>()->Player = player;
    // Reads whether the player rides now: the current state is first stored as the previous one
    // and then read back. Each call therefore overwrites the stored state.
    auto riding = [player] {
        player->SaveBikeState();
        return player->GetBikePreviousState();
    };

    FarmSave farm;
    farm.BikeTrialRemainingSeconds = 3 * kHour;
    farm.BikeTrialCheckin = DateTime::Now();
    player->SetBikeState(true);
    Clock::Advance(4 * kHour);
    EXPECT_FALSE(farm.IsBikeTrialActive());
    // -1 marks a rental whose end has been dealt with, so later checks do not report it again.
    EXPECT_EQ(farm.BikeTrialRemainingSeconds, -1);
    EXPECT_FALSE(riding());
    // The player is put back on the bike to show that a second check of the ended rental leaves
    // the riding state alone.
    player->SetBikeState(true);
    EXPECT_FALSE(farm.IsBikeTrialActive());
    EXPECT_TRUE(riding());

    // A clock set back still counts down.
    farm.BikeTrialRemainingSeconds = 2 * kHour;
    // The check-in lies one hour ahead, as after a clock set back. The distance counts whatever
    // its direction, so 2 hours less 1 leaves 1.
    farm.BikeTrialCheckin = DateTime::Now().AddHours(1);
    EXPECT_TRUE(farm.IsBikeTrialActive());
    EXPECT_NEAR(farm.BikeTrialRemainingSeconds, kHour, 1e-6);
    EXPECT_TRUE(farm.HasBike());

    // Never started: ends quietly at the first check.
    FarmSave fresh;
    EXPECT_FALSE(fresh.IsBikeTrialActive());
    EXPECT_EQ(fresh.BikeTrialRemainingSeconds, -1);
    // The player is still on the bike, so the end of a rental that never began was not reported.
    EXPECT_TRUE(riding());
    EXPECT_FALSE(fresh.IsBarnTrialActive());
    EXPECT_EQ(fresh.BarnTrialRemainingSeconds, -1);
}

// A pet rental's record forgets its pet when it runs out.
TEST_F(SaveRecordsTest, PetRentalsRunOutOnTheWallClock) {
    AnimalTrialSave away("Dog", 3 * kHour);
    Clock::Advance(4 * kHour);
    EXPECT_FALSE(away.IsAnimalTrialActive());
    EXPECT_EQ(away.AnimalTrialID, "");
    // An ended pet rental stays at 0, whereas the bike and barn rentals go to -1.
    EXPECT_EQ(away.AnimalTrialRemainingSeconds, 0);

    AnimalTrialSave running("Cat", 3 * kHour);
    Clock::Advance(2 * kHour);
    EXPECT_TRUE(running.IsAnimalTrialActive());
    // The check writes the time left back into the record: 3 hours less 2 is 1. The next 2 hours
    // then run it out.
    EXPECT_NEAR(running.AnimalTrialRemainingSeconds, kHour, 1e-6);
    Clock::Advance(2 * kHour);
    EXPECT_FALSE(running.IsAnimalTrialActive());
    EXPECT_EQ(running.AnimalTrialID, "");
    EXPECT_FALSE(running.IsAnimalTrialActive());
}

TEST_F(SaveRecordsTest, SuperFarmerPeriods) {
    SuperFarmerSave sf;
    EXPECT_FALSE(sf.IsSuperFarmerModeOn());
    sf.AddSuperFarmerTime(5);
    const DateTime start = sf.SuperFarmerStartTime;
    EXPECT_EQ(start, DateTime::UtcNow());
    Clock::Advance(60);
    sf.AddSuperFarmerTime(5);
    // Adding time during a running period lengthens it and keeps its start: 5 and 5 make 10
    // minutes, of which 1 has passed, so 9 are left.
    EXPECT_EQ(sf.SuperFarmerStartTime, start);
    EXPECT_EQ(sf.SuperFarmerDuration, 10);
    EXPECT_NEAR(sf.RemainingSuperFarmerTime().TotalMinutes(), 9, 1e-6);
    Clock::Advance(10 * 60);
    EXPECT_FALSE(sf.IsSuperFarmerModeOn());
    // 11 minutes have passed of 10, and the time left is exactly zero, not negative.
    EXPECT_EQ(sf.RemainingSuperFarmerTime().Ticks(), 0);
    sf.AddSuperFarmerTime(3);  // a new period from now
    EXPECT_EQ(sf.SuperFarmerStartTime, DateTime::UtcNow());
    EXPECT_EQ(sf.SuperFarmerDuration, 3);
}

// With the unlimited-power product the remaining time reads whole until the period ends.
TEST_F(SaveRecordsTest, UnlimitedPowerShowsTheWholeDuration) {
    auto* manager = engine::GameObject::Create("Game")->AddComponent<GameManager<FarmSave>>();
    // The super farmer record is taken from the manager's own save, the one on which
    // UnlimitedPower is set.
    manager->Save = std::make_shared<GenericGameSave<FarmSave>>();
    manager->Save->GameSave->UnlimitedPower = true;
    SuperFarmerSave& sf = *manager->Save->GameSave->SuperFarmerSave;
    sf.AddSuperFarmerTime(5);
    Clock::Advance(4 * 60);
    EXPECT_NEAR(sf.RemainingSuperFarmerTime().TotalMinutes(), 5, 1e-6);
    Clock::Advance(2 * 60);
    // After 4 of the 5 minutes the time still read 5. After 6 it is zero, so the product changes
    // what is shown and not when the period ends.
    EXPECT_EQ(sf.RemainingSuperFarmerTime().Ticks(), 0);
}

}  // namespace
