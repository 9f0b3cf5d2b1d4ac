/*
 * Keeps script callables in order and calls them one after another with the same arguments. Each
 * change to the list raises a counter, and Call compares it with the value it saw at the start. A
 * callable that fails is only logged, but one that edits the list makes Call itself throw.
 */
#include "script/config/ScriptEvent.h"

#include <exception>

#include "engine/log/Log.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"

namespace VeskScript {

void ScriptEvent::SetCallback(std::shared_ptr<ICallable> callback) {
    if (!_callbacks) _callbacks = std::make_unique<std::vector<std::shared_ptr<ICallable>>>();
    // Clearing first means that a null callback leaves the list empty.
    _callbacks->clear();
    if (callback) _callbacks->push_back(std::move(callback));
    Changed();
}

void ScriptEvent::AddCallback(std::shared_ptr<ICallable> callback) {
    if (!callback) return;
    if (!_callbacks) _callbacks = std::make_unique<std::vector<std::shared_ptr<ICallable>>>();
    _callbacks->push_back(std::move(callback));
    Changed();
}

void ScriptEvent::RemoveCallback(const std::shared_ptr<ICallable>& callback) {
    if (!_callbacks) return;
    for (auto it = _callbacks->begin(); it != _callbacks->end(); ++it)
        if (it->get() == callback.get()) {
            _callbacks->erase(it);
            Changed();
            return;
        }
}

void ScriptEvent::Call(std::span<engine::Value> parametters) {
    if (!_callbacks) return;
    ScriptContext& context = ScriptContext::GlobalContext();
    const std::uint64_t changes = _changes;
    // By index, and the entry held while it runs: a callable may change the list (or drop the
    // last hold on itself) while it is called.
    for (size_t i = 0; i < _callbacks->size(); ++i) {
        std::shared_ptr<ICallable> callable = (*_callbacks)[i];
        try {
            callable->Call(context, parametters);
        } catch (...) {
            LogScriptException(std::current_exception());
        }
        // A counter notices even an entry removed and another added, which leaves the size the
        // same. The test stands outside the try, so the error reaches the caller of Call instead
        // of the log, and it applies to a callable that failed as well.
        if (_changes != changes)
            throw ScriptError("Collection was modified; enumeration operation may not execute.");
    }
}

// Rethrowing gives back the type of the exception, so that a ScriptError is logged with its full
// message.
void LogScriptException(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const ScriptError& e) {
        engine::Log::Error(e.FullMessage());
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    } catch (...) {
        engine::Log::Error("Unknown failure");
    }
}

}  // namespace VeskScript
