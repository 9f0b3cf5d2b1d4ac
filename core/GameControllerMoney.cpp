// The game controller's wealth: the loaded world's coins, the diamonds, the piggy bank and the
// crop inventory.
#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/Merchand.h"
#include "core/DeferredCalls.h"
#include "core/GameController.h"
#include "core/Rounding.h"
#include "core/Saturating.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/math/Mathf.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "monetisation/AnalyticsManager.h"
#include "monetisation/PopUpPiggyBank.h"
#include "ui/ShopPanel.h"
#include "ui/UIController.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::DateTime;
using engine::Log;

namespace {
// Holds the player's wealth in memory and mirrors it to the interface and the save. Coin changes
// end in OnMoneyChange, which copies the balance into the current world's record and asks for a
// delayed save, while diamonds live directly in the save and go through OnHCChange. The piggy bank
// fills up to a capacity that grows with its level, and its popup waits for a threshold and a
// cooldown. Crops are counted in the inventory and written to the world's record by name, from
// which loading a world fills the inventory again.
UIController* UI() { return UIController::Instance(); }
World* LoadedWorld() {
    WorldController* worlds = WorldController::Instance();
    return worlds ? worlds->CurrentWorld() : nullptr;
}

// Values read from the save can be anything: whole numbers beyond the int range stop at its
// ends, and NaN reads as 0.
int FloorToIntSaturated(double value) {
    // Tested first because every comparison with NaN is false, so it would slip past both limits
    // into the cast.
    if (std::isnan(value)) return 0;
    value = std::floor(value);
    // The limits are checked before the cast, as converting a double outside the int range is
    // undefined behaviour.
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
}  // namespace

// ---- coins ----

void GameController::AddMoney(const HugeNumber& amount) {
    _currencyAmount = _currencyAmount + amount;
    OnMoneyChange(_currencyAmount);
}

// Takes at most what is there and returns what was really taken: asking 50 of a balance of 30
// returns 30 and leaves 0. Callers must use the result, not the amount they asked for.
HugeNumber GameController::SpendMoney(const HugeNumber& amount) {
    if (_currencyAmount <= HugeNumber(0)) return HugeNumber(0);
    HugeNumber spent = amount;
    if (_currencyAmount >= amount) {
        _currencyAmount = _currencyAmount - amount;
    } else {
        spent = _currencyAmount;
        _currencyAmount = HugeNumber(0);
    }
    OnMoneyChange(_currencyAmount);
    return spent;
}

void GameController::SetCurrency(int amount, std::uint64_t exponent) {
    _currencyAmount.Set(static_cast<double>(amount), exponent);
    OnMoneyChange(_currencyAmount);
}

// The second argument is ignored; the amount is taken over as it stands.
void GameController::SetCurrency(const HugeNumber& amount, std::uint64_t) {
    _currencyAmount = amount;
    OnMoneyChange(_currencyAmount);
}

// Coin changes must pass through here, or the display and the world's record fall behind
// _currencyAmount. Without a record the balance lives in memory only.
void GameController::OnMoneyChange(const HugeNumber& newAmount) {
    if (UIController* ui = UI()) ui->RefreshCoin(newAmount);
    // Reaches the file within a few seconds.
    auto save = GameSave();
    if (auto world = save ? save->CurrentWorld() : nullptr) world->Balance = newAmount;
    SaveSoon();
}

// ---- diamonds ----

void GameController::AddHC(int amount) {
    auto save = GameSave();
    if (!save) return;
    save->AddHC(amount);
    OnHCChange();
    // Comes after the deposit, because the tutorial is offered only when the balance covers the
    // first skin.
    TryShowUnlockSkinTuto();
}

// All or nothing, unlike SpendMoney: a balance that falls short stays untouched and the caller
// gets false. A balance equal to the amount is enough.
bool GameController::TryToRemoveHC(int amount) {
    auto save = GameSave();
    // A negative amount would be a gift.
    if (!save || amount < 0 || save->HCBalance < amount) return false;
    save->HCBalance -= amount;
    OnHCChange();
    return true;
}

void GameController::OnHCChange() {
    if (UIController* ui = UI()) ui->RefreshHC();
    SaveGame();
}

// Gives the nearest multiple of the modulus: 13 with modulus 5 is 2.6 steps, rounded to 3, so 15.
// A modulus of 0 would divide by zero, so the value is just floored.
int GameController::Round(double source, int modulus) {
    if (modulus == 0) return FloorToIntSaturated(source);
    return FloorToIntSaturated(RoundHalfToEven(source / modulus) * modulus);
}

// Rises by a fixed step per unlocked skin up to SkinMaxPrice, then goes to a multiple of 5. With a
// start of 100 and a step of 12, the third skin (2 unlocked) costs 124, rounded to 125.
int GameController::GetSkinPrice(int skinUnlockedNb) const {
    const float price = std::min(SkinMaxPrice, SkinPriceMultiplier * static_cast<float>(skinUnlockedNb) +
                                                   static_cast<float>(SkinStartPrice));
    return Round(price, 5);
}

// Returns true only when the tutorial was due. It needs a network, normal gameplay, no open shop
// or piggy bank, at most two unlocked skins, enough diamonds for the first price and a cooldown
// that has fully passed.
bool GameController::TryShowUnlockSkinTuto() {
    if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) return false;
    auto save = GameSave();
    UIController* ui = UI();
    PopUpPiggyBank* piggyBank = ui ? ui->PopUpPiggyBank.Get() : nullptr;
    if (!save || !IsInNormalGameplay() || (piggyBank && piggyBank->IsOpened()) || save->UnlockedSkins.size() > 2)
        return false;
    if (save->HCBalance < GetSkinPrice(0) || ShopPanel::IsOpened()) return false;
    const DateTime now = DateTime::Now();
    if ((now - save->LastUnlockSkinTutoShown).TotalSeconds() <= UnlockSkinTutoCooldownSecs) return false;
    // Stamped and saved before showing, so the cooldown also counts after a restart.
    save->LastUnlockSkinTutoShown = now;
    SaveGame();
    if (ui) ui->ShowUnlockSkinTuto();
    return true;
}

// ---- piggy bank ----

int GameController::PiggyBankSecondThreshold() const {
    auto save = GameSave();
    const float level = save ? static_cast<float>(save->PiggyBankLevel) : 0.0f;
    const float threshold = static_cast<float>(SecondThreshold);
    // Capacity grows by the same amount per level instead of compounding: with a threshold of 100
    // and a multiplier of 1.5, level 0 holds 100, level 1 holds 150 and level 2 holds 200.
    return engine::Mathf::FloorToInt((PiggyBankEvolutionMultiplier - 1.0f) * level * threshold + threshold);
}

int GameController::GetPiggyBankRemainingHC() const {
    auto save = GameSave();
    // Subtracted as long long so that an extreme saved balance cannot overflow. The result is
    // negative when the bank holds more than its capacity.
    const long long remaining =
        static_cast<long long>(PiggyBankSecondThreshold()) - (save ? save->PiggyBankBalance : 0);
    return static_cast<int>(std::clamp<long long>(remaining, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Ready means above the first threshold, which is a separate mark from the capacity; a balance
// exactly on the threshold does not count.
bool GameController::PiggyBankIsReady() const {
    auto save = GameSave();
    return save && save->PiggyBankBalance > FirstThreshold;
}

float GameController::PiggyBankRatio() const {
    auto save = GameSave();
    const int capacity = PiggyBankSecondThreshold();
    if (capacity == 0) return 0;
    return static_cast<float>(save ? save->PiggyBankBalance : 0) / static_cast<float>(capacity);
}

void GameController::AddToPiggyBank(int amount) {
    auto save = GameSave();
    if (!save) return;
    // Read before the deposit, since it limits what goes in: with 3 left, an amount of 10 adds 3.
    // The readiness check that schedules the popup also sees the old balance.
    const int remaining = GetPiggyBankRemainingHC();
    if (PiggyBankIsReady())
        DeferredCalls::InvokeAfterRealtime(this, 1.0f, [this] { TryShowPiggyBankPopUp(); });
    // A bank already above its capacity takes nothing, and gives nothing back either.
    const int added = std::max(0, std::min(amount, remaining));
    if (added > 0) AnalyticsManager::TrackDesignEvent("PiggyBank:Add", static_cast<float>(added));
    save->AddToPiggyBank(added);
    if (UIController* ui = UI()) ui->RefreshPiggyBankButton(true);

    const float ratio = PiggyBankRatio();
    const float mark = save->PbNextRatioTracking;
    // Float sums seldom match exactly, so equality is relative: around 0.5 the two may differ by
    // less than 0.0000005. The tiny second term keeps the tolerance above zero when both values
    // are close to 0.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(ratio), std::fabs(mark)),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    if (mark > 0 && std::fabs(ratio - mark) < tolerance) {
        const int percent = engine::Mathf::FloorToInt(mark * 100.0f);
        const std::string label = std::to_string(percent) + "Percent";
        AnalyticsManager::TrackDesignEvent("PiggyBank:Reach:" + label, save->PlayTime);
        Log::Info("Piggy bank reached : " + label);
        save->PbNextRatioTracking += 0.1f;
    }
    // A full bank ends the tracking: the test above needs a mark greater than 0, so -1 never
    // matches.
    if (GetPiggyBankRemainingHC() <= 0) save->PbNextRatioTracking = -1;
}

void GameController::RemoveToPiggyBank(int amount) {
    auto save = GameSave();
    if (!save) return;
    save->RemoveToPiggyBank(amount);
    if (UIController* ui = UI()) ui->RefreshPiggyBankButton(false);
}

bool GameController::TryShowPiggyBankPopUp() {
    auto save = GameSave();
    UIController* ui = UI();
    PopUpPiggyBank* piggyBank = ui ? ui->PopUpPiggyBank.Get() : nullptr;
    // The piggyBank test must precede ui->IsShowingPopup(): a popup was found only if ui is not
    // null, so the later call has a valid pointer. All this is checked again here because
    // AddToPiggyBank calls a second later, when the situation may have changed.
    if (!save || !piggyBank || ui->IsShowingPopup() || !ShouldMonetize() || !IsInNormalGameplay() || !PiggyBankIsReady())
        return false;
    if ((DateTime::Now() - save->LastPiggyBankOpenDT).TotalSeconds() <= PiggyBankShowPopUpCooldownSecs) return false;
    piggyBank->Show();
    return true;
}

// Makes two gifts: diamonds for the parcels unlocked across all worlds, and a piggy bank deposit
// for play time. Nothing here records that it ran, so the caller must make sure it happens once.
void GameController::CompensateHCForOldPlayers() {
    auto save = GameSave();
    if (!save) return;
    long long parcels = 0;
    for (const auto& world : save->WorldSaves)
        if (world) parcels += static_cast<long long>(world->UnlockedParcels.size());
    // Capped at 2000: with a gain of 50, 30 parcels give 1500 and 60 parcels give 2000. The
    // product is a long long, so the cap applies before narrowing to int.
    const int hc = static_cast<int>(std::min<long long>(2000, parcels * UnlockHCGainAmount));
    Log::Infof("Give player {} in compensation", hc);
    save->AddHC(hc);
    OnHCChange();
    int minutes = 0;
    // Despite its name the setting is a divisor: a PlayTime of 36000 is 600 after the division by
    // 60, and a setting of 10 makes that 60 diamonds. Zero or less would divide wrongly and is
    // skipped with a warning.
    if (CompensationHCPerMinute > 0)
        minutes = engine::Mathf::FloorToInt(save->PlayTime / 60.0f / static_cast<float>(CompensationHCPerMinute));
    else
        Log::Warningf("CompensationHCPerMinute is {}: no play time goes into the piggy bank", CompensationHCPerMinute);
    // Neither a negative play time nor a capacity below zero takes from the bank.
    const int piggy = std::max(0, std::min(PiggyBankSecondThreshold(), minutes));
    Log::Infof("Give player {} for Pigy Bank in compensation", piggy);
    save->AddToPiggyBank(piggy);
}

// ---- parcels and the free chest ----

bool GameController::IsFreeChestClaimable() const {
    auto save = GameSave();
    return save && save->LastFreeChestClaim.AddHours(HoursBetweenFreeChestClaims) < DateTime::Now();
}

// Appends without looking for an existing entry, so call it once per parcel;
// CompensateHCForOldPlayers counts these entries.
void GameController::UnlockParcel(const ParcelPosition& index) {
    auto save = GameSave();
    if (auto world = save ? save->CurrentWorld() : nullptr) world->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(index));
    SaveGame();
}

void GameController::RefreshParcelCount() {
    auto save = GameSave();
    auto world = save ? save->CurrentWorld() : nullptr;
    if (UIController* ui = UI(); ui && world) ui->RefreshParcel(world->LandBalance());
}

// ---- inventory ----

void GameController::AddToInventory(const std::shared_ptr<CropData>& type, int amount, bool hideZEroItems) {
    if (!type) return;
    UIController* ui = UI();
    // A crop already held takes any amount, negative ones included. One not yet held gets no entry
    // for a negative amount, nor for zero when hideZEroItems is set.
    if (Inventory.Contains(type)) {
        Inventory.Set(type, SaturatingAdd(Inventory.Count(type), amount));
    } else if (amount < 0 || (amount == 0 && hideZEroItems)) {
        if (ui) ui->CloseInventoryGains();
        return;
    } else {
        Inventory.Set(type, amount);
        // A new kind of crop can change what merchants are able to buy, so the signs of the active
        // ones are set again. Adding to a held crop skips this.
        if (World* world = LoadedWorld()) {
            for (const auto& m : world->Merchants)
                if (Merchand* merchant = m.Get(); merchant && merchant->gameObject()->activeInHierarchy())
                    merchant->SetSignIsVisible(merchant->CanSellToThisMerchand());
        }
    }
    if (ui) {
        ui->RefreshInventory(type, Inventory.Count(type));
        ui->CloseInventoryGains();
    }
}

void GameController::UpdateCropsSave() {
    auto save = GameSave();
    auto world = save ? save->CurrentWorld() : nullptr;
    if (!world) return;
    // Goes through the inventory only, so record entries for crops that are not held keep their
    // amounts. RefreshInventoryAndBalance relies on this for crops it leaves out, and Sell must
    // call here before it removes a sold-out crop.
    for (const auto& [crop, count] : Inventory) {
        bool found = false;
        for (auto& entry : world->Crops) {
            if (entry && entry->Name == crop->cropName) {
                entry->Amount = count;
                found = true;
            }
        }
        if (!found) world->Crops.push_back(std::make_shared<CropSave>(crop->cropName, count));
    }
    SaveSoon();
}

// Saved amounts are added to the counts already held, so the inventory must be empty beforehand or
// crops are counted twice.
void GameController::RefreshInventoryAndBalance() {
    auto save = GameSave();
    auto record = save ? save->CurrentWorld() : nullptr;
    if (!record) {
        Log::Warning("No record for the loaded world: balance and inventory stay empty");
        _currencyAmount = HugeNumber(0);
        return;
    }
    // Assigned directly instead of through OnMoneyChange, as the record already holds this value;
    // the coin display is not refreshed here.
    _currencyAmount = record->Balance;
    if (record->Crops.empty())
        if (UIController* ui = UI()) ui->ReorderInventory();
    World* world = LoadedWorld();
    for (const auto& entry : record->Crops) {
        std::shared_ptr<CropData> crop = entry ? GetCropDataByName(entry->Name) : nullptr;
        // A crop this world does not price, or whose definition or world failed to load, stays
        // out of the inventory but keeps its place in the record: content that did not load
        // must not cost the player what the save holds.
        if (crop && world && world->GetCropDataValue(crop, false)) AddToInventory(crop, entry->Amount, true);
    }
}

std::shared_ptr<CropData> GameController::GetCropDataByName(std::string_view name) {
    if (name.empty()) return nullptr;
    return engine::Resources::Load<CropData>(CropData::ResourcePath(name));
}

int GameController::GetInventoryTotalCount() const {
    int total = 0;
    for (const auto& [crop, count] : Inventory) total = SaturatingAdd(total, count);
    return total;
}

// Uses the inflated unit price without the skin and pet bonuses, so Sell can pay more than this.
HugeNumber GameController::GetInventoryValue() const {
    HugeNumber total(0);
    for (const auto& [crop, count] : Inventory)
        total = total + HugeNumber(static_cast<double>(count)) * GetCropPriceWithInflation(crop);
    return total;
}

// Rebuilds _Crops as well as returning the names, and GetCrop searches that list; until this has
// run, GetCrop finds nothing. A crop bought by two merchants is listed twice.
std::vector<std::string> GameController::AllCrops() {
    std::vector<std::string> names;
    GameController* game = _instance;
    if (!game) return names;
    game->_Crops.clear();
    // Also asked while the scene wakes, before the world controller has: no world to look through.
    if (World* world = WorldController::LoadedWorld())
        for (const auto& m : world->Merchants)
            if (Merchand* merchant = m.Get())
                for (const auto& crop : merchant->Crops)
                    if (crop) game->_Crops.push_back(crop);
    for (const auto& crop : game->_Crops) names.push_back(AssetName(*crop));
    return names;
}

// Takes the first crop with that asset name and stops there, so a name listed twice is still added
// once. An unknown name changes nothing.
void GameController::GetCrop(const std::string& crop, int amount) {
    for (const auto& known : _Crops) {
        if (AssetName(*known) == crop) {
            AddToInventory(known, amount, false);
            UpdateCropsSave();
            return;
        }
    }
}
