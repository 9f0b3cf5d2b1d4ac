#pragma once
// The publisher's custom events through the SDK, and the per-feature counters (kept in the
// preferences) whose values those events carry. Callers report the count, then raise it.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "monetisation/StaticEvent.h"

class AnalysticController : public engine::Behaviour {
public:
    static AnalysticController* instance() { return _instance; }
    // Raised after a new island was reported.
    static inline StaticEvent<> OnUnlockSectionEvent;

    static constexpr std::string_view FishEventName = "fishing";
    static constexpr std::string_view IslandUnlockEventName = "island";
    static constexpr std::string_view MapUnlockEventName = "map";
    static constexpr std::string_view IsFarmUnlockEventName = "unlockFarm";
    static constexpr std::string_view MilkEventName = "milk";
    static constexpr std::string_view WoolEventName = "sheep";
    static constexpr std::string_view EggEventName = "egg";
    static constexpr std::string_view TreeEventName = "tree";
    static constexpr std::string_view RainEventName = "rain";

    // Counters in the preferences under their own names; 1 when absent; every set is saved.
    static int FishAmount();
    static void SetFishAmount(int v);
    static int IslandAmount();
    static void SetIslandAmount(int v);
    static int FarmAmount();
    static void SetFarmAmount(int v);
    static int MilkAmount();
    static void SetMilkAmount(int v);
    static int WoolAmount();
    static void SetWoolAmount(int v);
    static int EggAmount();
    static void SetEggAmount(int v);
    static int TreeAmount();
    static void SetTreeAmount(int v);
    static int RainAmount();
    static void SetRainAmount(int v);
    // The islands reported so far, '|'-separated.
    static std::string IslandUnlockStr();
    static void SetIslandUnlockStr(const std::string& v);

    static void OnHome();
    static void OnLoading();
    static void OnInGame(std::string_view eventName, int num);
    static void OnSelfMap(std::string_view eventId, int mapId);
    static void OnSelfVehicle(int vehicleId);
    static void OnSelfMapClick();
    static void OnSelfWorldClick();
    static void OnSelfWorldSwitchClick(int index);
    static void OnSelfBuyProp(std::string_view eventId);
    // Reports the section's island once: the name part after the first '_'.
    static void TrySendUnlockIsland(const std::string& sectionName);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline AnalysticController* _instance = nullptr;
};
