#pragma once
// Script functions attached to a scene object's moments: every frame, every physics step, when
// it is enabled or disabled, when it is destroyed. A hook is a component that only scripts
// add; it calls its event with its own object as the one argument, and goes with its object.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "script/config/ScriptEvent.h"

namespace engine {
class GameObject;
}

namespace VeskScript {

class ScriptHook : public engine::Behaviour {
public:
    // The target's hook for the event ("Update", "FixedUpdate", "OnDisable", "OnEnable",
    // "OnDestroy", exactly), added when missing and `create` is set. Another name fails with
    // "Invalid Hook eventName ".
    static ScriptHook* GetHook(engine::GameObject* target, const std::string& eventName, bool create);
    // The hook (added when missing) calls exactly this callable.
    static void SetHook(engine::GameObject* target, const std::string& eventName, std::shared_ptr<ICallable> callback);
    static void AddHook(engine::GameObject* target, const std::string& eventName, std::shared_ptr<ICallable> callback);
    static void RemoveHook(engine::GameObject* target, const std::string& eventName, const std::shared_ptr<ICallable>& callback);
    // Destroys the hook at once (an enabled one on an active object is disabled first); a hook
    // whose own event is being called goes at the end of the frame instead, since the scene is
    // still inside its call.
    static void ClearHook(engine::GameObject* target, const std::string& eventName);
    // Every hook on the target, and with `recursive` on its active descendants too.
    static void ClearHooks(engine::GameObject* target, bool recursive);

    // Calls the event with the hook's object; a failure is logged and play goes on.
    void CallEvent();
    ScriptEvent& Event() { return *_event; }

private:
    static void Clear(ScriptHook* hook);
    int _calls = 0;  // calls of the event under way
    // Shared, so that a callable that clears its own hook does not pull the event from under
    // the call.
    std::shared_ptr<ScriptEvent> _event = std::make_shared<ScriptEvent>();
};

class ScriptHookUpdate final : public ScriptHook {
    void Update() override { CallEvent(); }
};

class ScriptHookFixedUpdate final : public ScriptHook {
    void FixedUpdate() override { CallEvent(); }
};

class ScriptHookOnDisable final : public ScriptHook {
public:
    void OnDisable() override { CallEvent(); }
};

class ScriptHookOnEnable final : public ScriptHook {
public:
    void OnEnable() override { CallEvent(); }
};

class ScriptHookOnDestroy final : public ScriptHook {
public:
    void OnDestroy() override { CallEvent(); }
};

}  // namespace VeskScript
