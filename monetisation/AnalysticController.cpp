/*
 * Turns game moments into TjManager events and keeps the counters and the list of unlocked islands
 * in the preferences, so they last between sessions. The event methods log a line and send the
 * event at once, with any number turned into text. TrySendUnlockIsland joins the two halves: it
 * checks the stored list, updates list and counter, then reports the island through OnInGame and
 * raises OnUnlockSectionEvent. A TjManager must exist before the first event, which Start already
 * sends.
 */
#include "monetisation/AnalysticController.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "monetisation/Vorn/TjManager.h"

using engine::Log;

namespace {

// A missing key reads as 1, so a counter holds the number of the next item rather than the total
// so far.
int Counter(const char* key) { return engine::Prefs::GetInt(key, 1); }
void SetCounter(const char* key, int v) {
    engine::Prefs::SetInt(key, v);
    // Written out on each change, so a counter is not lost if the app is killed soon after.
    engine::Prefs::Save();
}

// The instance is dereferenced without a check, so callers rely on the TjManager being there.
Vorn::TjManager& Tj() { return *Vorn::TjManager::Instance(); }

}  // namespace

int AnalysticController::FishAmount() { return Counter("FishAmount"); }
void AnalysticController::SetFishAmount(int v) { SetCounter("FishAmount", v); }
int AnalysticController::IslandAmount() { return Counter("IslandAmount"); }
void AnalysticController::SetIslandAmount(int v) { SetCounter("IslandAmount", v); }
int AnalysticController::FarmAmount() { return Counter("FarmAmount"); }
void AnalysticController::SetFarmAmount(int v) { SetCounter("FarmAmount", v); }
int AnalysticController::MilkAmount() { return Counter("MilkAmount"); }
void AnalysticController::SetMilkAmount(int v) { SetCounter("MilkAmount", v); }
int AnalysticController::WoolAmount() { return Counter("WoolAmount"); }
void AnalysticController::SetWoolAmount(int v) { SetCounter("WoolAmount", v); }
int AnalysticController::EggAmount() { return Counter("EggAmount"); }
void AnalysticController::SetEggAmount(int v) { SetCounter("EggAmount", v); }
int AnalysticController::TreeAmount() { return Counter("TreeAmount"); }
void AnalysticController::SetTreeAmount(int v) { SetCounter("TreeAmount", v); }
int AnalysticController::RainAmount() { return Counter("RainAmount"); }
void AnalysticController::SetRainAmount(int v) { SetCounter("RainAmount", v); }

// Island ids joined by "|", for example "1|13"; empty until the first unlock.
std::string AnalysticController::IslandUnlockStr() { return engine::Prefs::GetString("IslandUnlockStr", ""); }
void AnalysticController::SetIslandUnlockStr(const std::string& v) {
    engine::Prefs::SetString("IslandUnlockStr", v);
    engine::Prefs::Save();
}

void AnalysticController::Awake() { _instance = this; }
void AnalysticController::Start() { OnHome(); }
void AnalysticController::OnDestroy() {
    // Clears the pointer only if it is still this object, so a newer controller stays registered.
    if (_instance == this) _instance = nullptr;
}

void AnalysticController::OnHome() {
    Log::Info("--OnHome ");
    Tj().TJCustomEvent("app_home_show");
}

void AnalysticController::OnLoading() {
    Log::Info("--OnLoading ");
    Tj().TJCustomEvent("app_loading_show");
}

void AnalysticController::OnInGame(std::string_view eventName, int num) {
    Log::Info("--OnInGame " + std::string(eventName) + "," + std::to_string(num));
    // The event name becomes the attribute's key and the number its value, all under the one event
    // "self_InGame".
    Tj().TJCustomEvent("self_InGame", Vorn::TjAttributes{{std::string(eventName), std::to_string(num)}});
}

void AnalysticController::OnSelfMap(std::string_view eventId, int mapId) {
    Log::Info("--self_map");
    Tj().TJCustomEvent("self_map", Vorn::TjAttributes{{std::string(eventId), std::to_string(mapId)}});
}

void AnalysticController::OnSelfVehicle(int vehicleId) {
    Log::Info("--self_vehicle " + std::to_string(vehicleId));
    Tj().TJCustomEvent("self_vehicle", Vorn::TjAttributes{{"Buy", std::to_string(vehicleId)}});
}

void AnalysticController::OnSelfMapClick() {
    Log::Info("--self_mapClick ");
    Tj().TJCustomEvent("self_mapClick", std::string("1"));
}

void AnalysticController::OnSelfWorldClick() {
    Log::Info("--self_world ");
    Tj().TJCustomEvent("self_world", std::string("1"));
}

void AnalysticController::OnSelfWorldSwitchClick(int index) {
    Log::Info("--self_clickWorld " + std::to_string(index));
    Tj().TJCustomEvent("self_clickWorld", std::to_string(index));
}

void AnalysticController::OnSelfBuyProp(std::string_view eventId) {
    Log::Info("--self_buyProp ");
    Tj().TJCustomEvent("self_buyProp", Vorn::TjAttributes{{std::string(eventId), "1"}});
}

void AnalysticController::TrySendUnlockIsland(const std::string& sectionName) {
    const size_t first = sectionName.find('_');
    if (first == std::string::npos) return;
    const size_t second = sectionName.find('_', first + 1);
    // Takes the part between the first two underscores, or the rest if there is only one. For
    // "Area_13_2" they sit at 4 and 7, so two characters from position 5 give "13"; "Area_13"
    // gives the same.
    const std::string island = sectionName.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // Whole parts are compared, so island 1 is still new after island 13.
    const std::string known = IslandUnlockStr();
    if (("|" + known + "|").find("|" + island + "|") != std::string::npos) return;
    // List and counter are stored before anything is sent, so a listener that calls back with the
    // same section is turned away above.
    SetIslandUnlockStr(known.empty() ? island : known + "|" + island);
    const int count = IslandAmount();
    SetIslandAmount(count + 1);
    // Sends the value from before the increment: the first island reports 1 and leaves 2 stored
    // for the next.
    OnInGame(IslandUnlockEventName, count);
    OnUnlockSectionEvent.Invoke();
}
