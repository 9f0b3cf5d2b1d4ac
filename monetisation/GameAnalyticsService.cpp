/*
 * Records analytics events in memory, in order of arrival, in one state shared by the whole
 * process. The New... methods append to the list, Received exposes it and Reset empties it. Events
 * are recorded whether or not Initialize has been called.
 */
#include "monetisation/GameAnalyticsService.h"

namespace {
struct State {
    bool initialized = false;
    std::vector<GameAnalyticsService::Event> events;
};
// Created on first use, so it also works when called while other static objects are being
// constructed.
State& S() {
    static State s;
    return s;
}
}  // namespace

void GameAnalyticsService::Initialize() { S().initialized = true; }
bool GameAnalyticsService::IsInitialized() { return S().initialized; }

void GameAnalyticsService::NewDesignEvent(const std::string& eventId) {
    // The empty optional marks an event without a value, as distinct from one reported with 0.
    S().events.push_back({"design", eventId, std::nullopt, {}, 0, {}, {}});
}

void GameAnalyticsService::NewDesignEvent(const std::string& eventId, float value) {
    S().events.push_back({"design", eventId, value, {}, 0, {}, {}});
}

void GameAnalyticsService::NewProgressionEvent(const std::string& status, const std::string& progression) {
    S().events.push_back({"progression", progression, std::nullopt, status, 0, {}, {}});
}

void GameAnalyticsService::NewResourceEvent(int flow, const std::string& currency, float amount,
                                            const std::string& itemType, const std::string& itemId) {
    S().events.push_back({"resource", currency, amount, {}, flow, itemType, itemId});
}

// Returns the live list, not a copy: later events show up in it, and references to its elements
// may become invalid as it grows.
const std::vector<GameAnalyticsService::Event>& GameAnalyticsService::Received() { return S().events; }
// Clears the initialized flag along with the events.
void GameAnalyticsService::Reset() { S() = State{}; }
