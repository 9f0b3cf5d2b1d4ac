/*
 * Keeps app events, activations and the initialised flag in one in-process state that the
 * accessors read back and a reset clears.
 */
#include "monetisation/SocialAppEvents.h"

namespace {
struct State {
    bool initialized = false;
    int activations = 0;
    std::vector<SocialAppEvents::Event> events;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool SocialAppEvents::IsInitialized() { return S().initialized; }

// The callback runs before this returns, with the flag already set, and may be empty.
void SocialAppEvents::Init(std::function<void()> onInitComplete) {
    S().initialized = true;
    if (onInitComplete) onInitComplete();
}

void SocialAppEvents::ActivateApp() { ++S().activations; }

// Events are kept even before initialisation, in the order received.
void SocialAppEvents::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                  const std::map<std::string, std::string>& parameters) {
    S().events.push_back({name, valueToSum, parameters});
}

const std::vector<SocialAppEvents::Event>& SocialAppEvents::Received() { return S().events; }
int SocialAppEvents::Activations() { return S().activations; }
void SocialAppEvents::Reset() { S() = State{}; }
