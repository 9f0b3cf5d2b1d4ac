#pragma once
// The social network's app-events service. This build has no outside service: it keeps what
// it receives, so tests and the developer can read it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class SocialAppEvents {
public:
    struct Event {
        std::string name;
        std::optional<float> valueToSum;
        std::map<std::string, std::string> parameters;
    };

    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete);
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const std::map<std::string, std::string>& parameters);

    static const std::vector<Event>& Received();
    static int Activations();
    static void Reset();
};
