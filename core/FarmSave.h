#pragma once
// The game's part of the save: tutorial flags, diamonds, piggy bank, skins, pets, rentals,
// product flags, play counters, the super farmer and one record per world reached.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AnimalTrialSave.h"
#include "core/CountTable.h"
#include "core/GenericSaveBase.h"
#include "core/Saturating.h"
#include "core/SuperFarmerSave.h"
#include "core/WorldSave.h"
#include "engine/time/DateTime.h"

class FarmSave : public GameSpecificSave {
public:
    engine::DateTime LastFishingDT;            // local
    engine::DateTime LastPiggyBankOpenDT;      // local
    engine::DateTime LastUnlockSkinTutoShown;  // local
    bool TutoFinished = false;
    bool TutoFieldPassed = false;
    bool TutoButtonPassed = false;
    bool TutoMerchandPassed = false;
    bool HasEverPurchased = false;
    int HCBalance = 30;
    int PiggyBankBalance = 0;
    int PiggyBankLevel = 0;
    float PbNextRatioTracking = 0.1f;
    bool NeverCompensated = true;
    std::string PlayerSkinID = "BasePlayer";
    std::vector<std::string> UnlockedSkins;
    engine::DateTime LastCloudSavedTime;
    bool SynchedToCloud = false;
    std::vector<std::shared_ptr<WorldSave>> WorldSaves;  // the index is the world's
    bool EverTraveled = false;
    int SessionsPlayed = 0;
    engine::DateTime LastSessionEndDT;  // local
    bool HapticsActive = true;
    int BridgesUnlocked = 0;
    bool UnlockedWorker = false;
    bool NeverSeenRV = true;
    bool TrackedMonetizerPlayerAfterD1 = false;
    bool NotSeenRVThisSession = true;
    int LevelIdx = 0;
    std::vector<int> LandsCompleted;
    std::shared_ptr<::SuperFarmerSave> SuperFarmerSave = std::make_shared<::SuperFarmerSave>();
    CountTable GIPlacementTriggered;
    int GIFieldEncounter = 0;
    bool ShowBanner = true;
    bool FreeRain = false;
    bool UnlimitedPower = false;
    bool ShopOpened = false;
    float PlayTime = 0;  // seconds
    bool EverTriedAnimalTrial = false;
    std::vector<std::shared_ptr<AnimalTrialSave>> AnimalTrials;
    engine::DateTime BarnTrialCheckin;  // local
    double BarnTrialRemainingSeconds = 0;
    bool EverTriedBike = false;
    engine::DateTime BikeTrialCheckin;  // local
    double BikeTrialRemainingSeconds = 0;
    int LastTutoStep = -1;
    bool SeePets = true;
    std::vector<std::string> UnlockedPets;
    std::string Pet1 = "n/a";
    std::string Pet2 = "n/a";
    std::string Pet3 = "n/a";
    std::string FlyingPet = "n/a";
    bool VIPSubscription = false;
    bool BarnAdd = false;
    int AnimalLootMultiplier = 1;
    engine::DateTime LastStarterPackPopupPrompt;
    engine::DateTime LastFreeChestClaim;  // local
    bool BridgeRVTracked = false;

    // Skins: unlocking one also wears it.
    void UnlockSkin(std::string_view skinID);
    bool IsSkinUnlocked(std::string_view skinID) const;

    void AddHC(int amount) { HCBalance = SaturatingAdd(HCBalance, amount); }
    void AddToPiggyBank(int amount) { PiggyBankBalance = SaturatingAdd(PiggyBankBalance, amount); }
    // Never below zero.
    void RemoveToPiggyBank(int amount);

    // The record of world `idx`; with `autoExtend`, records are appended up to it (each append
    // reports the map unlock). None for a negative index, or beyond the end without extending.
    std::shared_ptr<WorldSave> GetWorldSave(int idx, bool autoExtend);
    // The loaded world's record (none without a world controller).
    std::shared_ptr<WorldSave> CurrentWorld();

    // Owned, or held by a rental record (ended rentals have lost their ID).
    bool HasPet(std::string_view id) const;
    void UnlockPet(std::string_view id);

    void AddAnimalTrial(std::string_view id, double remainingSecs);
    std::shared_ptr<AnimalTrialSave> GetAnimalTrial(std::string_view id) const;
    // Whether the first rental of that pet still runs; an ended one is removed.
    bool IsAnimalTrialActive(std::string_view id);

    // Barn and bike rentals: each check refreshes the countdown; the end is reported once.
    bool IsBarnTrialActive();
    void RefreshBarnTrial();
    bool IsBikeTrialActive();
    void RefreshBikeTrial();
    bool HasBike();

    bool IsUnlimitedPowerActive() const { return UnlimitedPower; }
    bool IsFreeRainActive() const { return FreeRain; }

    int GetGIPlacementTriggers(std::string_view placement) const { return GIPlacementTriggered.Get(placement); }
    void IncreaseGIPlacementTriggers(std::string_view placement) { GIPlacementTriggered.Add(placement); }

    // A player still in the first hour of the first world.
    bool IsEarlyGame() const;

    // Start-up begins a new game in world 0 from a record without world records.
    bool ReadsAsNewGame() const override { return WorldSaves.empty(); }

private:
    bool _isBarnTrialActive = false;
    bool _isBikeTrialActive = false;
    bool _hasBike = false;
};

// The old single-world keys of the first version: each sets that member of world record 0.
template <class V>
void DescribeFarmSaveLegacy(V& v, FarmSave& s) {
    auto world0 = [&s]() { return s.GetWorldSave(0, true); };
    v.Legacy("Balance", [world0](auto& r, auto n) { r.Read(n, world0()->Balance); });
    v.Legacy("Crops", [world0](auto& r, auto n) { r.Read(n, world0()->Crops); });
    v.Legacy("Trees", [world0](auto& r, auto n) { r.Read(n, world0()->Trees); });
    v.Legacy("Animals", [world0](auto& r, auto n) { r.Read(n, world0()->Animals); });
    v.Legacy("Fields", [world0](auto& r, auto n) { r.Read(n, world0()->Fields); });
    v.Legacy("Barns", [world0](auto& r, auto n) { r.Read(n, world0()->Barns); });
    v.Legacy("UnlockedParcels", [world0](auto& r, auto n) { r.Read(n, world0()->UnlockedParcels); });
    v.Legacy("ParcelWallets", [world0](auto& r, auto n) { r.Read(n, world0()->ParcelWallets); });
    v.Legacy("FishermanUnlock", [world0](auto& r, auto n) { r.Read(n, world0()->FishermanUnlock); });
    v.Legacy("LastSavedTime", [world0](auto& r, auto n) { r.Read(n, world0()->LastSavedTime); });
}

template <class V>
void Describe(V& v, FarmSave& s) {
    v.Field("LastFishingDT", s.LastFishingDT);
    v.Field("LastPiggyBankOpenDT", s.LastPiggyBankOpenDT);
    v.Field("LastUnlockSkinTutoShown", s.LastUnlockSkinTutoShown);
    v.Field("TutoFinished", s.TutoFinished);
    v.Field("TutoFieldPassed", s.TutoFieldPassed);
    v.Field("TutoButtonPassed", s.TutoButtonPassed);
    v.Field("TutoMerchandPassed", s.TutoMerchandPassed);
    v.Field("HasEverPurchased", s.HasEverPurchased);
    v.Field("HCBalance", s.HCBalance);
    v.Field("PiggyBankBalance", s.PiggyBankBalance);
    v.Field("PiggyBankLevel", s.PiggyBankLevel);
    v.Field("PbNextRatioTracking", s.PbNextRatioTracking);
    v.Field("NeverCompensated", s.NeverCompensated);
    v.Field("PlayerSkinID", s.PlayerSkinID);
    v.Field("UnlockedSkins", s.UnlockedSkins);
    v.Field("LastCloudSavedTime", s.LastCloudSavedTime);
    v.Field("SynchedToCloud", s.SynchedToCloud);
    v.IndexedList("WorldSaves", s.WorldSaves);
    v.Field("EverTraveled", s.EverTraveled);
    v.Field("SessionsPlayed", s.SessionsPlayed);
    v.Field("LastSessionEndDT", s.LastSessionEndDT);
    v.Field("HapticsActive", s.HapticsActive);
    v.Field("BridgesUnlocked", s.BridgesUnlocked);
    v.Field("UnlockedWorker", s.UnlockedWorker);
    v.Field("NeverSeenRV", s.NeverSeenRV);
    v.Field("TrackedMonetizerPlayerAfterD1", s.TrackedMonetizerPlayerAfterD1);
    v.Field("NotSeenRVThisSession", s.NotSeenRVThisSession);
    v.Field("LevelIdx", s.LevelIdx);
    v.Field("LandsCompleted", s.LandsCompleted);
    v.Field("SuperFarmerSave", s.SuperFarmerSave);
    v.Field("GIPlacementTriggered", s.GIPlacementTriggered);
    v.Field("GIFieldEncounter", s.GIFieldEncounter);
    v.Field("ShowBanner", s.ShowBanner);
    v.Field("FreeRain", s.FreeRain);
    v.Field("UnlimitedPower", s.UnlimitedPower);
    v.Field("ShopOpened", s.ShopOpened);
    v.Field("PlayTime", s.PlayTime);
    v.Field("EverTriedAnimalTrial", s.EverTriedAnimalTrial);
    v.Field("AnimalTrials", s.AnimalTrials);
    v.Field("BarnTrialCheckin", s.BarnTrialCheckin);
    v.Field("BarnTrialRemainingSeconds", s.BarnTrialRemainingSeconds);
    v.Field("EverTriedBike", s.EverTriedBike);
    v.Field("BikeTrialCheckin", s.BikeTrialCheckin);
    v.Field("BikeTrialRemainingSeconds", s.BikeTrialRemainingSeconds);
    v.Field("LastTutoStep", s.LastTutoStep);
    v.Field("SeePets", s.SeePets);
    v.Field("UnlockedPets", s.UnlockedPets);
    v.Field("Pet1", s.Pet1);
    v.Field("Pet2", s.Pet2);
    v.Field("Pet3", s.Pet3);
    v.Field("FlyingPet", s.FlyingPet);
    v.Field("VIPSubscription", s.VIPSubscription);
    v.Field("BarnAdd", s.BarnAdd);
    v.Field("AnimalLootMultiplier", s.AnimalLootMultiplier);
    v.Field("LastStarterPackPopupPrompt", s.LastStarterPackPopupPrompt);
    v.Field("LastFreeChestClaim", s.LastFreeChestClaim);
    v.Field("BridgeRVTracked", s.BridgeRVTracked);
    v.Derived("IsEarlyGame", s.IsEarlyGame());
    DescribeFarmSaveLegacy(v, s);
}
