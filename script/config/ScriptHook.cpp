/*
 * Maps an event name to one hook component class and finds, adds, calls or destroys that component
 * on a scene object. Setting, adding, removing and clearing by name go through GetHook, which
 * checks the name before the target; ClearHooks gathers hooks of every kind by itself. CallEvent
 * counts the calls under way in _calls, and Clear reads that count to choose between destroying
 * now and later.
 */
#include "script/config/ScriptHook.h"

#include <string_view>
#include <vector>

#include "engine/reflect/ValueTraits.h"
#include "engine/scene/GameObject.h"
#include "script/interpreter/ScriptError.h"

namespace VeskScript {

using engine::GameObject;

namespace {

// The hook classes by event name, fixed for the run.
struct HookKind {
    std::string_view eventName;
    ScriptHook* (*find)(GameObject*);
    ScriptHook* (*add)(GameObject*);
};

// Neither lambda captures anything, so both convert to plain function pointers and the table can
// be built at compile time.
template <typename H>
constexpr HookKind Kind(std::string_view name) {
    return {name, [](GameObject* go) -> ScriptHook* { return go->GetComponent<H>(); },
            [](GameObject* go) -> ScriptHook* { return go->AddComponent<H>(); }};
}

constexpr HookKind _hookTypes[] = {
    Kind<ScriptHookUpdate>("Update"),
    Kind<ScriptHookFixedUpdate>("FixedUpdate"),
    Kind<ScriptHookOnDisable>("OnDisable"),
    Kind<ScriptHookOnEnable>("OnEnable"),
    Kind<ScriptHookOnDestroy>("OnDestroy"),
};

// The match is exact, case included: "Update" is found, "update" throws. The returned reference
// stays valid because the table is static.
const HookKind& KindOf(const std::string& eventName) {
    for (const HookKind& k : _hookTypes)
        if (k.eventName == eventName) return k;
    throw ScriptError("Invalid Hook eventName " + eventName);
}

// A target already being destroyed counts as null, so no hook is added to an object on its way
// out.
void RequireTarget(GameObject* target) {
    if (!target || target->IsDestroying()) throw ScriptError("Object reference not set to an instance of an object.");
}

void CollectHooks(GameObject* go, bool recursive, bool isTarget, std::vector<engine::Ref<ScriptHook>>& out) {
    // The target itself is exempt, so its hooks are cleared even while it is inactive. An inactive
    // descendant ends the walk there, its own children unvisited.
    if (!isTarget && !go->activeInHierarchy()) return;
    for (ScriptHook* h : go->GetComponents<ScriptHook>()) out.emplace_back(h);
    if (!recursive) return;
    for (engine::Transform* child : go->transform()->Children()) CollectHooks(child->gameObject(), true, false, out);
}

}  // namespace

ScriptHook* ScriptHook::GetHook(GameObject* target, const std::string& eventName, bool create) {
    const HookKind& kind = KindOf(eventName);
    RequireTarget(target);
    if (ScriptHook* found = kind.find(target)) return found;
    return create ? kind.add(target) : nullptr;
}

void ScriptHook::SetHook(GameObject* target, const std::string& eventName, std::shared_ptr<ICallable> callback) {
    // The hook's event is held: adding an "OnEnable" hook runs its (still empty) event at once.
    std::shared_ptr<ScriptEvent> event = GetHook(target, eventName, true)->_event;
    event->SetCallback(std::move(callback));
}

void ScriptHook::AddHook(GameObject* target, const std::string& eventName, std::shared_ptr<ICallable> callback) {
    std::shared_ptr<ScriptEvent> event = GetHook(target, eventName, true)->_event;
    event->AddCallback(std::move(callback));
}

void ScriptHook::RemoveHook(GameObject* target, const std::string& eventName, const std::shared_ptr<ICallable>& callback) {
    // Nothing is created just to remove from it, and the component stays even when its last
    // callable goes.
    if (ScriptHook* hook = GetHook(target, eventName, false)) hook->_event->RemoveCallback(callback);
}

void ScriptHook::ClearHook(GameObject* target, const std::string& eventName) {
    if (ScriptHook* hook = GetHook(target, eventName, false)) Clear(hook);
}

void ScriptHook::Clear(ScriptHook* hook) {
    if (hook->_calls > 0) engine::Object::Destroy(hook);
    else engine::Object::DestroyImmediate(hook);
}

void ScriptHook::ClearHooks(GameObject* target, bool recursive) {
    RequireTarget(target);
    // Gathered first and destroyed after, so the walk over components and children is over before
    // destruction changes them.
    std::vector<engine::Ref<ScriptHook>> hooks;
    CollectHooks(target, recursive, true, hooks);
    // A hook's last call (OnDisable, OnDestroy) may destroy others first.
    for (auto& hook : hooks)
        if (ScriptHook* h = hook.Get(); h && !h->IsDestroying()) Clear(h);
}

void ScriptHook::CallEvent() {
    std::shared_ptr<ScriptEvent> event = _event;
    engine::Value args[1] = {engine::ValueTraits<GameObject*>::Box(gameObject())};
    engine::Ref<ScriptHook> self(this);
    // A count, not a flag: if a callable sets off the same hook again, it goes 1, 2, 1, and the
    // hook still reads as busy until the outer call ends.
    ++_calls;
    try {
        event->Call(args);
    } catch (...) {
        LogScriptException(std::current_exception());
    }
    // The call may have destroyed this hook, so the count is reached through the reference, not
    // `this`.
    if (ScriptHook* h = self.Get()) --h->_calls;
}

}  // namespace VeskScript
