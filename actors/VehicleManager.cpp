/*
 * Keeps the chosen vehicle and the video progress in the preferences and lays that progress over
 * the scene's catalogue. Awake clears IsInitialized, Start waits for the game, and InitData merges
 * the stored numbers before it sets the flag and raises OnVehicleInit, so whoever waits for either
 * sees merged items. Choice, flag and text are read from the preferences at each call, and their
 * setters save at once.
 */
#include "actors/VehicleManager.h"

#include "core/GameManagerBase.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "monetisation/AnalysticController.h"
#include "monetisation/IAPHandler.h"
#include "monetisation/RVCountManager.h"
#include "core/GameController.h"

namespace {
constexpr const char* kCurVehicleId = "CurVehicleId";
constexpr const char* kHadVehicleData = "HadVehicleData";
constexpr const char* kMyVehicleIds = "MyVehicleIds";
}  // namespace

void VehicleManager::Awake() {
    _instance = this;
    // The flag is static and outlives the object: left true, it would let waiters read a new
    // catalogue before its progress is merged.
    IsInitialized = false;
}

void VehicleManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void VehicleManager::Start() { StartCoroutine(WaitForGame()); }

engine::Routine VehicleManager::WaitForGame() {
    co_await engine::WaitUntil([] { return GameManagerBase::IsGameInitialized(); });
    InitData();
}

int VehicleManager::CurVehicleId() const { return engine::Prefs::GetInt(kCurVehicleId, -1); }

void VehicleManager::SetCurVehicleId(int id) {
    if (id == CurVehicleId()) return;
    engine::Prefs::SetInt(kCurVehicleId, id);
    engine::Prefs::Save();
    OnVehicleChanged.Raise();
}

bool VehicleManager::HadVehicleData() const { return engine::Prefs::GetInt(kHadVehicleData, 0) == 1; }

void VehicleManager::SetHadVehicleData(bool had) {
    engine::Prefs::SetInt(kHadVehicleData, had ? 1 : 0);
    engine::Prefs::Save();
}

std::string VehicleManager::MyVehicleIds() const { return engine::Prefs::GetString(kMyVehicleIds, ""); }

void VehicleManager::SetMyVehicleIds(const std::string& text) {
    engine::Prefs::SetString(kMyVehicleIds, text);
    engine::Prefs::Save();
}

void VehicleManager::SaveData() {
    // Pictures and texts belong to the content: only what the player did is kept.
    engine::Json items = engine::Json::array();
    for (const SkinItem& item : vehicleItems)
        items.push_back({{"skinId", item.skinId}, {"currentRVNum", item.currentRVNum}});
    SetMyVehicleIds(engine::Json{{"vehicleItems", items}}.dump());
    // Set after the text is written, because InitData reads the text only when this flag is 1.
    SetHadVehicleData(true);
}

bool VehicleManager::ReadStored(const std::string& text) {
    auto json = engine::ParseJson(text, kMyVehicleIds);
    if (!json || !json->is_object()) return false;
    auto it = json->find("vehicleItems");
    if (it == json->end() || !it->is_array()) return false;
    // Entries are gathered first and applied after the loop, so one malformed entry rejects the
    // whole text and leaves the catalogue untouched.
    std::vector<std::pair<int, int>> progress;
    for (const auto& entry : *it) {
        if (!entry.is_object()) return false;
        auto id = entry.find("skinId");
        if (id == entry.end() || !id->is_number_integer()) return false;
        // An entry without a count means 0, while a count that is no integer makes the text
        // unreadable.
        int count = 0;
        if (auto n = entry.find("currentRVNum"); n != entry.end()) {
            if (!n->is_number_integer()) return false;
            count = n->get<int>();
        }
        progress.emplace_back(id->get<int>(), count);
    }
    // Vehicles the designers removed are dropped; new ones start from nothing.
    for (const auto& [id, count] : progress)
        for (SkinItem& item : vehicleItems)
            if (item.skinId == id) item.currentRVNum = count;
    return true;
}

void VehicleManager::InitData() {
    if (HadVehicleData() && !ReadStored(MyVehicleIds()))
        engine::Log::Warning("The stored vehicle catalogue is unreadable: the designers' catalogue is used");
    IsInitialized = true;
    OnVehicleInit.Raise();
}

// The id is an index into vehicleItems; analytics numbers from 1, so vehicle 0 is reported as 1.
// Only vehicle 0 also brings the VIP purchase and is ridden at once.
void VehicleManager::UnlockVehicle(int vehicleId) {
    if (vehicleId < 0 || vehicleId >= static_cast<int>(vehicleItems.size())) return;
    AnalysticController::OnSelfVehicle(vehicleId + 1);
    SaveData();
    if (vehicleId == 0) {
        ApplyVip();
        SetCurVehicleId(0);
    }
}

void VehicleManager::ApplyVip() { IAPHandler::ValidatePurchase("VIP", true); }

bool VehicleManager::IsUnlockedWithVIP(const SkinItem& item) const {
    auto save = GameController::GameSave();
    return item.skinId == 0 && save && save->VIPSubscription;
}

// Goes by RVCountManager's counts, not by currentRVNum; an empty catalogue answers true.
bool VehicleManager::IsUnlockAllVehicle() const {
    for (const SkinItem& item : vehicleItems)
        if (RVCountManager::GetRVCount("coin_zozi", item.skinId) < item.neededRVNum) return false;
    return true;
}
