/*
 * Sends named app events to the social network's app events and to the game-analytics service, and
 * level and coin events to the latter alone. Start waits in a coroutine until the game is
 * initialised, then Initialize brings up both services; a later resume of the app activates the
 * social side again. LogAppEvent tells its subscribers first, then the receivers. The static
 * UseAnalytics flag gates start-up and sending, and a named event reaches game analytics only
 * while _instance, set in Awake, points to a manager.
 */
#include "monetisation/TrackingManager.h"

#include <exception>

#include "core/GameManagerBase.h"
#include "engine/log/Log.h"
#include "monetisation/GameAnalyticsService.h"
#include "monetisation/SocialAppEvents.h"

using engine::Log;

void TrackingManager::Awake() { _instance = this; }

void TrackingManager::OnDestroy() {
    // Another manager may have taken over _instance in its own Awake; clearing it unconditionally
    // would cut that one off.
    if (_instance == this) _instance = nullptr;
}

void TrackingManager::Start() { StartCoroutine(InitializeWhenGameIs()); }

engine::Routine TrackingManager::InitializeWhenGameIs() {
    for (;;) {
        // The wait precedes the test, so a frame ends before Initialize even when the game is
        // ready already.
        co_await engine::WaitForEndOfFrame();
        if (GameManagerBase::IsGameInitialized()) break;
    }
    Initialize();
}

void TrackingManager::ActivateSocial() {
    // When the social side is not up yet, the activation is handed to Init as its callback instead
    // of being called now.
    if (SocialAppEvents::IsInitialized()) SocialAppEvents::ActivateApp();
    else SocialAppEvents::Init([] { SocialAppEvents::ActivateApp(); });
}

void TrackingManager::Initialize() {
    // Leaving here keeps _initialized false, so a later resume does not activate the social side
    // either.
    if (!UseAnalytics) {
        Log::Info("The player chose not to use Analytics");
        return;
    }
    Log::Info("Manual GA init");
    GameAnalyticsService::Initialize();
    ActivateSocial();
    _initialized = true;
    if (GameManagerBase* game = GameManagerBase::Instance()) game->TrackPanel();
}

void TrackingManager::OnApplicationPause(bool paused) {
    if (!paused && _initialized) ActivateSocial();
}

bool TrackingManager::Allowed() {
    if (UseAnalytics) return true;
    Log::Info("No Event Data Sent, player chose to not use Analytics");
    return false;
}

// A name of up to 16 characters is kept whole; a longer one shrinks to its last non-empty part
// between dashes. "level-complete-bonus-room" (25 characters) becomes "room".
std::optional<std::string> TrackingManager::trim16(const std::string& eventName) {
    if (eventName.size() <= 16) return eventName;
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= eventName.size()) {
        size_t dash = eventName.find('-', start);
        if (dash == std::string::npos) dash = eventName.size();
        if (dash > start) parts.push_back(eventName.substr(start, dash - start));
        start = dash + 1;
    }
    if (parts.empty()) return std::nullopt;
    // With a single part there is nothing to choose from, so the tail of the whole name is used:
    // "tutorialcompleted" (17) becomes "utorialcompleted".
    if (parts.size() == 1) return eventName.substr(eventName.size() - 16);
    const std::string& last = parts.back();
    return last.size() > 16 ? last.substr(last.size() - 16) : last;
}

void TrackingManager::LogAppEvent(std::string_view name, std::optional<float> value, const Dimensions& dimensions,
                                  TrackingChannel channel) {
    if (!Allowed()) return;
    const std::string eventName(name);
    if (OnLogAppEvent.HasSubscribers()) {
        try {
            // Listeners get the caller's dimensions, before the panels are added. Their exceptions
            // end here, so the receivers still get the event.
            OnLogAppEvent.Invoke(eventName, value, dimensions, channel);
        } catch (const std::exception& ex) {
            Log::Errorf("LogAppEvent {}: a listener failed: {}", eventName, ex.what());
        } catch (...) {
            Log::Errorf("LogAppEvent {}: a listener failed", eventName);
        }
    }
    const bool toReceivers = HasChannelBit1(channel);
    std::optional<std::string> shortName;
    try {
        // The caller's map is its own: the panels go into this event's copy.
        Dimensions dims = dimensions;
        if (GameManagerBase* game = GameManagerBase::Instance()) {
            if (auto save = game->GetSave()) {
                // Replaces a "panel" entry the caller may have supplied.
                dims["panel"] = save->ABTestPanel;
                if (auto reported = game->ReportedABTestPanel(); reported && !reported->empty()) dims["RPanel"] = *reported;
            }
        }
        // Worked out before the social call, so a name without a short form reaches neither
        // receiver, though listeners have already seen it.
        shortName = trim16(eventName);
        if (!shortName) {
            Log::Errorf("LogAppEvent {}: the name has no short form", eventName);
            return;
        }
        if (SocialAppEvents::IsInitialized() && toReceivers) SocialAppEvents::LogAppEvent(eventName, value, dims);
    } catch (const std::exception& ex) {
        Log::Errorf("LogAppEvent {}: {}", eventName, ex.what());
        return;
    }
    if (!_instance || !toReceivers) return;
    try {
        // No value and a value of 0 are different events. The service gets the short name without
        // the dimensions.
        if (value) GameAnalyticsService::NewDesignEvent(*shortName, *value);
        else GameAnalyticsService::NewDesignEvent(*shortName);
    } catch (const std::exception& ex) {
        Log::Warning(ex.what());
    }
}

// Level and coin events go straight to the service, past listeners, channels and panels; level 7
// is sent as "Level_7".
void TrackingManager::TrackStartLevelGAProgression(int level) {
    if (Allowed()) GameAnalyticsService::NewProgressionEvent("Start", "Level_" + std::to_string(level));
}

void TrackingManager::TrackCompleteLevelGAProgression(int level) {
    if (Allowed()) GameAnalyticsService::NewProgressionEvent("Complete", "Level_" + std::to_string(level));
}

void TrackingManager::TrackFailLevelGAProgression(int level) {
    if (Allowed()) GameAnalyticsService::NewProgressionEvent("Fail", "Level_" + std::to_string(level));
}

void TrackingManager::TrackGAResourceEvent(int flow, GAResourcePlacement placement, int amount) {
    if (Allowed())
        GameAnalyticsService::NewResourceEvent(flow, "Coins", static_cast<float>(amount), GAResourcePlacementName(placement),
                                               "Coin");
}
