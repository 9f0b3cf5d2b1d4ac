/*
 * Keeps a table of factories by name and makes a new behaviour for each Create call; registering a
 * name again replaces its factory.
 */
#include "engine/animation/StateMachineBehaviour.h"

#include <map>

namespace engine {

namespace {
std::map<std::string, StateMachineBehaviour::Factory, std::less<>>& Factories() {
    // Built on first use, so static initialisers may register.
    static std::map<std::string, StateMachineBehaviour::Factory, std::less<>> f;
    return f;
}
}  // namespace

void StateMachineBehaviour::Register(std::string name, Factory factory) { Factories()[std::move(name)] = std::move(factory); }

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view name) {
    auto it = Factories().find(name);
    if (it == Factories().end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace engine
