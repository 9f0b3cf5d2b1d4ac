#pragma once
// A callable script value: script functions and lambdas. Hooks and events hold these and call
// them from the game.
#include <span>
#include <string>

#include "engine/reflect/Value.h"

namespace VeskScript {

class ScriptContext;

class ICallable {
public:
    virtual ~ICallable() = default;
    // Runs within the limits of a run (a run of its own when called from the game); failures
    // come out as ScriptError. The caller holds the callable's value for the length of the
    // call: that keeps the script it came from alive.
    virtual engine::Value Call(ScriptContext& context, std::span<engine::Value> args) = 0;
    virtual std::string ToString() const = 0;
};

// Something that holds references for the length of a run (an indexer access remembering its
// target); told to drop them after each completed run.
class ICleanable {
public:
    virtual ~ICleanable() = default;
    virtual void Cleanup() = 0;
};

}  // namespace VeskScript
