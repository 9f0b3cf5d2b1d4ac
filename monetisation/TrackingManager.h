#pragma once
// Generic app events to the game-analytics service and the social network's app events,
// chosen per event by TrackingChannel flags. Every event carries the player's A/B panel.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "monetisation/GAResourcePlacement.h"
#include "monetisation/StaticEvent.h"
#include "monetisation/TrackingChannel.h"

class TrackingManager : public engine::Behaviour {
public:
    using Dimensions = std::map<std::string, std::string>;

    static TrackingManager* Instance() { return _instance; }

    // Master switch of everything below.
    static inline bool UseAnalytics = true;
    // Told of every event as it was given.
    using LogAppEventDelegate = StaticEvent<const std::string&, std::optional<float>, const Dimensions&, TrackingChannel>;
    static inline LogAppEventDelegate OnLogAppEvent;

    // Never throws; failures are logged and the caller goes on.
    static void LogAppEvent(std::string_view eventName, std::optional<float> value = std::nullopt,
                            const Dimensions& dimensions = {}, TrackingChannel channel = TrackingChannel::Default);
    // The name as the game-analytics service takes it (at most 16 characters); none for a
    // long name made only of '-'.
    static std::optional<std::string> trim16(const std::string& eventName);

    void Initialize();
    void OnGameManagerInitialized() { Initialize(); }
    bool IsInitialized() const { return _initialized; }

    static void TrackStartLevelGAProgression(int level);
    static void TrackCompleteLevelGAProgression(int level);
    static void TrackFailLevelGAProgression(int level);
    static void TrackGAResourceEvent(int flow, GAResourcePlacement placement, int amount);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine InitializeWhenGameIs();
    static void ActivateSocial();
    static bool Allowed();

    static inline TrackingManager* _instance = nullptr;
    bool _initialized = false;
};
