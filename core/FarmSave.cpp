/*
 * Changes and answers questions about the player's saved progress: skins, pets, rentals, the piggy
 * bank and the world records. Barn and bike rentals share one countdown, which takes off the time
 * since the last check and tells the game controller when it runs out. Pet rentals are records in
 * a list, dropped when a check finds them ended. Several questions therefore change the save:
 * asking about a rental may shorten or remove it, and fetching a world record may create it.
 */
#include "core/FarmSave.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "engine/log/Log.h"
#include "monetisation/AnalysticController.h"
#include "world/WorldController.h"

using engine::DateTime;

void FarmSave::UnlockSkin(std::string_view skinID) {
    // A skin already owned returns here, so unlocking it again doesn't change the one being worn.
    if (IsSkinUnlocked(skinID)) return;
    UnlockedSkins.emplace_back(skinID);
    PlayerSkinID = std::string(skinID);
}

bool FarmSave::IsSkinUnlocked(std::string_view skinID) const {
    return std::find(UnlockedSkins.begin(), UnlockedSkins.end(), skinID) != UnlockedSkins.end();
}

// Widened before the sign is flipped, since the lowest int has no positive counterpart. Taking 50
// from a balance of 30 gives -20, which is raised to 0.
void FarmSave::RemoveToPiggyBank(int amount) { PiggyBankBalance = std::max(0, SaturatingAdd(PiggyBankBalance, -static_cast<std::int64_t>(amount))); }

std::shared_ptr<WorldSave> FarmSave::GetWorldSave(int idx, bool autoExtend) {
    if (idx < 0) {
        engine::Log::Warningf("Save: no world record {} (a world index is never negative)", idx);
        return nullptr;
    }
    const auto wanted = static_cast<size_t>(idx);
    if (wanted >= WorldSaves.size()) {
        if (!autoExtend) return nullptr;
        // Fills the gap as well: asking for index 2 with one record present appends two.
        while (WorldSaves.size() <= wanted) {
            AnalysticController::OnSelfMap(AnalysticController::MapUnlockEventName, idx + 1);
            WorldSaves.push_back(std::make_shared<WorldSave>());
        }
    }
    // A list read from a file never holds a null; one made in code might.
    if (!WorldSaves[wanted]) WorldSaves[wanted] = std::make_shared<WorldSave>();
    return WorldSaves[wanted];
}

std::shared_ptr<WorldSave> FarmSave::CurrentWorld() {
    WorldController* worlds = WorldController::Instance();
    if (!worlds) return nullptr;
    // Not extended, so merely asking for the current world can't unlock one.
    return GetWorldSave(worlds->CurrentWorldIndex, false);
}

bool FarmSave::HasPet(std::string_view id) const {
    if (std::find(UnlockedPets.begin(), UnlockedPets.end(), id) != UnlockedPets.end()) return true;
    return std::any_of(AnimalTrials.begin(), AnimalTrials.end(),
                       [&](const auto& t) { return t && t->AnimalTrialID == id; });
}

void FarmSave::UnlockPet(std::string_view id) {
    if (std::find(UnlockedPets.begin(), UnlockedPets.end(), id) == UnlockedPets.end()) UnlockedPets.emplace_back(id);
}

void FarmSave::AddAnimalTrial(std::string_view id, double remainingSecs) {
    AnimalTrials.push_back(std::make_shared<AnimalTrialSave>(std::string(id), remainingSecs));
}

std::shared_ptr<AnimalTrialSave> FarmSave::GetAnimalTrial(std::string_view id) const {
    for (const auto& t : AnimalTrials)
        if (t && t->AnimalTrialID == id) return t;
    return nullptr;
}

bool FarmSave::IsAnimalTrialActive(std::string_view id) {
    auto trial = GetAnimalTrial(id);
    if (!trial) return false;
    if (trial->IsAnimalTrialActive()) return true;
    // Removes this record alone, matched by pointer. A second rental of the same pet stays in the
    // list and is found by the next call.
    std::erase(AnimalTrials, trial);
    return false;
}

namespace {
// The game controller's step for a rental that ran out.
using RentalEnd = void (GameController::*)();

// The shared countdown of the barn and bike rentals.
void RefreshRental(double& remaining, DateTime& checkin, bool& wasActive, RentalEnd onEnded) {
    const DateTime now = DateTime::Now();
    // The absolute value makes a clock set back count as time spent too. With 100 seconds left, 30
    // seconds leave 70; another 80 give -10, which is pinned to -1.
    remaining -= std::fabs((now - checkin).TotalSeconds());
    if (remaining < 0) {
        remaining = -1;
        if (wasActive) {
            // Cleared before the controller is called, so the same end isn't reported again by a
            // check made from inside that call.
            wasActive = false;
            if (GameController* game = GameController::Instance()) (game->*onEnded)();
        }
    }
    // Without the new check-in time the next refresh would take the same seconds off again.
    checkin = now;
}

// Whether a rental still runs once its countdown has caught up with the clock.
bool RentalActive(double& remaining, DateTime& checkin, bool& active, RentalEnd onEnded) {
    // The flag isn't saved, so it is rebuilt from the seconds left before they are reduced. A
    // rental saved with 40 seconds and checked 100 seconds later is thus still reported as ended.
    active = remaining > 0;
    RefreshRental(remaining, checkin, active, onEnded);
    active = remaining > 0;
    return active;
}
}  // namespace

bool FarmSave::IsBarnTrialActive() {
    return RentalActive(BarnTrialRemainingSeconds, BarnTrialCheckin, _isBarnTrialActive, &GameController::OnBarnTrialEnded);
}

void FarmSave::RefreshBarnTrial() {
    RefreshRental(BarnTrialRemainingSeconds, BarnTrialCheckin, _isBarnTrialActive, &GameController::OnBarnTrialEnded);
}

bool FarmSave::IsBikeTrialActive() {
    return RentalActive(BikeTrialRemainingSeconds, BikeTrialCheckin, _isBikeTrialActive, &GameController::OnBikeTrialEnded);
}

void FarmSave::RefreshBikeTrial() {
    RefreshRental(BikeTrialRemainingSeconds, BikeTrialCheckin, _isBikeTrialActive, &GameController::OnBikeTrialEnded);
}

bool FarmSave::HasBike() { return _hasBike || IsBikeTrialActive(); }

bool FarmSave::IsEarlyGame() const {
    // All the limits must hold at once: under 45 minutes of play, at most two skins, one world
    // with at most 25 parcels, and at most 50 diamonds.
    return PlayTime < 2700.0f && UnlockedSkins.size() <= 2 && WorldSaves.size() == 1 && WorldSaves[0] &&
           WorldSaves[0]->UnlockedParcels.size() <= 25 && HCBalance <= 50;
}
