#pragma once
// An ordered list of script callables that the game (a hook, the configuration mapper) calls
// with some arguments. The same callable may stand in the list more than once.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/reflect/Value.h"
#include "script/interpreter/ICallable.h"

namespace VeskScript {

class ScriptEvent {
public:
    // The list becomes exactly this callable.
    void SetCallback(std::shared_ptr<ICallable> callback);
    // Appends the callable, a second copy if it is already there.
    void AddCallback(std::shared_ptr<ICallable> callback);
    // Removes the first entry that is this same callable; nothing when it is absent.
    void RemoveCallback(const std::shared_ptr<ICallable>& callback);

    // Calls every callable in order in the global script context; a callable that fails is
    // logged and the next one follows. A callable that changes this list ends the call after
    // itself with a ScriptError (the changed list serves from the next call on).
    void Call(std::span<engine::Value> parametters);
    // The same, for scripts (a list of values).
    void CallWith(std::vector<engine::Value> parametters) { Call(parametters); }

    int Count() const { return _callbacks ? static_cast<int>(_callbacks->size()) : 0; }

private:
    void Changed() { ++_changes; }
    // Made on first need: most events never get a callable.
    std::unique_ptr<std::vector<std::shared_ptr<ICallable>>> _callbacks;
    std::uint64_t _changes = 0;
};

// Logs a script failure that the game caught, with its causes.
void LogScriptException(const std::exception_ptr& failure);

}  // namespace VeskScript
