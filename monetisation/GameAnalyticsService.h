#pragma once
// The game-analytics service. This build has no outside service: it keeps what it receives,
// so tests and the developer can read it.
#include <optional>
#include <string>
#include <vector>

class GameAnalyticsService {
public:
    struct Event {
        std::string kind;  // "design", "progression", "resource"
        std::string id;    // design id, progression name, or resource currency
        std::optional<float> value;
        std::string status;  // progression: "Start", "Complete", "Fail"
        int flow = 0;        // resource
        std::string itemType, itemId;
    };

    static void Initialize();
    static bool IsInitialized();
    static void NewDesignEvent(const std::string& eventId);
    static void NewDesignEvent(const std::string& eventId, float value);
    static void NewProgressionEvent(const std::string& status, const std::string& progression);
    static void NewResourceEvent(int flow, const std::string& currency, float amount, const std::string& itemType,
                                 const std::string& itemId);

    static const std::vector<Event>& Received();
    static void Reset();
};
