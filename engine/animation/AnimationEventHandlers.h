#pragma once
// Clip events to handlers registered by function name, for objects that want no receiver
// class of their own.
#include <functional>
#include <map>
#include <string>

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationEventHandlers : public Behaviour, public IAnimationEventReceiver {
public:
    using Handler = std::function<void(const AnimationEvent&)>;
    // Replaces any handler of that name.
    void Add(const std::string& functionName, Handler handler) { _handlers[functionName] = std::move(handler); }
    void Remove(const std::string& functionName) { _handlers.erase(functionName); }
    bool Has(const std::string& functionName) const { return _handlers.count(functionName) != 0; }

    void OnAnimationEvent(const AnimationEvent& e) override {
        auto it = _handlers.find(e.functionName);
        if (it == _handlers.end() || !it->second) return;
        Handler h = it->second;  // the handler may replace itself
        h(e);
    }

private:
    std::map<std::string, Handler, std::less<>> _handlers;
};

}  // namespace engine
