/*
 * Builds the whole save in memory from loops over fixed counts, so its size and most of its values
 * repeat from run to run; just the times read from the clock differ. The root record takes the
 * panel and placement figures, its GameSave is the farm record, and the worlds are filled in last
 * and appended to the farm. The result is returned as one shared pointer.
 */
#pragma once
// A save as late in the game as it gets: seven worlds of 300 bought parcels each, with the
// fields, trees, animals and barns such worlds hold, and full lists on the game record.
#include <memory>
#include <string>

#include "core/FarmSave.h"
#include "core/GenericGameSave.h"

namespace pf::test {

// The two parameters scale the number of worlds and of parcels in each. The other lists keep their
// sizes, and zero worlds still gives a filled farm record.
inline std::shared_ptr<GenericGameSave<FarmSave>> MakeLateGameSave(int worlds = 7, int parcelsPerWorld = 300) {
    using engine::DateTime;
    auto root = std::make_shared<GenericGameSave<FarmSave>>();
    root->LastReviewedVersion = "0.1.0";
    root->ABTestPanel = "B";
    root->joinedABTestPanel = "B";
    root->RVStatesTriggeres = {0, 1, 2, 3};
    root->dolEstLTV = 0.375;
    for (int b = 0; b < 4; ++b) {
        // One bucket per half day: b / 2 moves the day and b % 2 picks 0:00 or 12:00, so b = 3 is
        // noon on the second day. A fifth bucket would run past the end of the month.
        auto bucket = std::make_shared<Bucket>(DateTime(2026, 2, 27 + b / 2, (b % 2) * 12, 0, 0));
        bucket->IVPlacement.Set("level_win", 3 + b);
        bucket->IVPlacement.Set("activity_fail", 2);
        bucket->RVPlacement.Set("box_zozi", 5);
        bucket->RVPlacement.Set("gift_zozi", b);
        bucket->IVNoRV = b;
        root->Buckets.push_back(bucket);
    }
    FarmSave& farm = *root->GameSave;
    farm.TutoFinished = true;
    farm.HCBalance = 1234;
    farm.PiggyBankBalance = 87;
    farm.PbNextRatioTracking = 0.7f;
    farm.PlayTime = 123456.78f;
    farm.SessionsPlayed = 412;
    farm.LastSessionEndDT = DateTime::Now();
    for (int s = 0; s < 20; ++s) farm.UnlockedSkins.push_back("Skin" + std::to_string(s));
    farm.UnlockedPets = {"Cat", "Dog", "Parrot", "NianShou"};
    farm.Pet1 = "Cat";
    farm.FlyingPet = "Parrot";
    farm.LandsCompleted = {0, 1, 2, 3, 4, 5};
    farm.SuperFarmerSave->SuperFarmerStartTime = DateTime::UtcNow();
    farm.SuperFarmerSave->SuperFarmerDuration = 4.5f;
    for (const char* p : {"box_zozi", "gift_zozi", "dj_zozi", "Field", "sign_zozi"}) farm.GIPlacementTriggered.Set(p, 7);
    farm.AddAnimalTrial("Dog", 3600);
    farm.BikeTrialRemainingSeconds = 1800.5;
    farm.BikeTrialCheckin = DateTime::Now();
    for (int w = 0; w < worlds; ++w) {
        auto world = std::make_shared<WorldSave>();
        // The second argument grows by 3 a world, from 5 in the first to 23 in the seventh.
        world->Balance = HugeNumber(123.456, static_cast<std::uint64_t>(5 + w * 3));
        for (int c = 0; c < 12; ++c) world->Crops.push_back(std::make_shared<CropSave>("Crop" + std::to_string(c), 100 * c));
        // The 0.25f * (t % 4) steps through 0, 0.25, 0.5 and 0.75 and never reaches 1.
        for (int t = 0; t < 30; ++t)
            world->Trees.push_back(std::make_shared<TreeSave>("Tree" + std::to_string(t), 0.25f * (t % 4), DateTime::Now()));
        for (int a = 0; a < 30; ++a)
            world->Animals.push_back(std::make_shared<AnimalSave>("Animal" + std::to_string(a), DateTime::Now()));
        // f % 4 - 1 cycles through -1, 0, 1 and 2, so a negative value is saved as well.
        for (int f = 0; f < 150; ++f)
            world->Fields.push_back(std::make_shared<FieldSave>("Field" + std::to_string(f), f % 4 - 1));
        for (int b = 0; b < 7; ++b) {
            auto barn = std::make_shared<BarnSave>("Barn" + std::to_string(b));
            barn->WorkersUpgradesIndexes = {12, 7, -1};
            barn->Crops = {340, 120, 0};
            barn->BarnUpgrade = 40 + b;
            world->Barns.push_back(barn);
        }
        // Lays the parcels out in rows of 20 with no position used twice: 300 fill 15 rows, and p
        // = 45 lands at (5, 2).
        for (int p = 0; p < parcelsPerWorld; ++p)
            world->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(p % 20, p / 20));
        // The first wallet's amount is 12.5 * 0, so a zero HugeNumber is among them.
        for (int p = 0; p < 10; ++p)
            world->ParcelWallets.push_back(std::make_shared<ParcelWallet>(p, 40, HugeNumber(12.5 * p, 4)));
        world->FishermanUnlock = true;
        farm.WorldSaves.push_back(world);
    }
    return root;
}

}  // namespace pf::test
