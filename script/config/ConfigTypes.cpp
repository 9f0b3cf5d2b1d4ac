/*
 * Registers the events, hooks, mapper, loader and configuration helpers with the reflection layer,
 * under the names that scene files and scripts use for them. Each chain names a type, then its
 * base and the members opened to scripts, with names for the arguments of most methods. Members
 * not listed are not registered here, even if they are public in C++.
 */
#include "script/config/ConfigTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "script/config/ConfigItem.h"
#include "script/config/ConfigLoader.h"
#include "script/config/ReflectionPatcher.h"
#include "script/config/ScriptEvent.h"
#include "script/config/ScriptHook.h"
#include "script/config/TavrinConfigMapper.h"

// The strings are what script and scene text refers to: a C++ method can be renamed freely, but a
// changed string breaks the text that uses it. That holds for odd spellings too.
void RegisterScriptConfigTypes() {
    using engine::GameObject;
    using engine::Reflect;
    using VeskScript::ICallable;
    using VeskScript::ScriptEvent;
    using VeskScript::ScriptHook;
    using Callback = std::shared_ptr<ICallable>;

    // Call is bound to CallWith, because a script passes a list of values while the C++ Call takes
    // a span.
    Reflect<ScriptEvent>("VeskScript.ScriptEvent")
        .Constructor([] { return std::make_shared<ScriptEvent>(); }, {})
        .Method("SetCallback", &ScriptEvent::SetCallback, {"callback"})
        .Method("AddCallback", &ScriptEvent::AddCallback, {"callback"})
        .Method("RemoveCallback", &ScriptEvent::RemoveCallback, {"callback"})
        .Method("Call", &ScriptEvent::CallWith, {"parametters"})
        .Property("Count", &ScriptEvent::Count);

    // SetHook and AddHook go through lambdas that return nothing and take the callback by value,
    // so that it can be moved on into the hook.
    Reflect<ScriptHook>("VeskScript.ScriptHook")
        .Base<engine::Behaviour>()
        .Method("GetHook", &ScriptHook::GetHook, {"target", "eventName", "create"})
        .Method("SetHook", [](GameObject* target, const std::string& eventName, Callback callback) {
            ScriptHook::SetHook(target, eventName, std::move(callback));
        }, {"target", "eventName", "callback"})
        .Method("AddHook", [](GameObject* target, const std::string& eventName, Callback callback) {
            ScriptHook::AddHook(target, eventName, std::move(callback));
        }, {"target", "eventName", "callback"})
        .Method("RemoveHook", &ScriptHook::RemoveHook, {"target", "eventName", "callback"})
        .Method("ClearHook", &ScriptHook::ClearHook, {"target", "eventName"})
        .Method("ClearHooks", &ScriptHook::ClearHooks, {"target", "recursive"})
        .Method("CallEvent", &ScriptHook::CallEvent);
    // This type and the four after it add no members here; they register a name with ScriptHook as
    // the base.
    Reflect<VeskScript::ScriptHookUpdate>("VeskScript.ScriptHookUpdate").Base<ScriptHook>();
    Reflect<VeskScript::ScriptHookFixedUpdate>("VeskScript.ScriptHookFixedUpdate").Base<ScriptHook>();
    Reflect<VeskScript::ScriptHookOnDisable>("VeskScript.ScriptHookOnDisable").Base<ScriptHook>();
    Reflect<VeskScript::ScriptHookOnEnable>("VeskScript.ScriptHookOnEnable").Base<ScriptHook>();
    Reflect<VeskScript::ScriptHookOnDestroy>("VeskScript.ScriptHookOnDestroy").Base<ScriptHook>();

    // Instance is asked for when the property is read, not stored now, since a mapper may not
    // exist yet at registration.
    Reflect<TavrinConfigMapper>("TavrinConfigMapper")
        .Base<engine::Behaviour>()
        .StaticProperty("Instance", [] { return TavrinConfigMapper::Instance(); })
        .ScriptField("AfterTavrinApply", &TavrinConfigMapper::AfterTavrinApply)
        .Method("Bind", &TavrinConfigMapper::Bind, {"key", "expression"})
        .Method("Apply", &TavrinConfigMapper::Apply);

    // Only the name and base are registered, so scripts get no Parse or ApplySigned from here.
    Reflect<ConfigLoader>("ConfigLoader").Base<engine::Behaviour>();

    // Configuration scripts may run libraries and add aliases for the patches after them.
    Reflect<ConfigScript>("ConfigScript")
        .Method("RunNamedScript", &ConfigScript::RunNamedScript, {"name"})
        .Method("ClearNamedScripts", &ConfigScript::ClearNamedScripts);
    // ConfigPatch substitutes aliases as it is applied, so AddAlias affects the patches applied
    // after the call and not those already run. With hugeNumbersToCode false, SubstitutesAliases
    // expands aliases only.
    Reflect<ReflectionPatcher>("ReflectionPatcher")
        .Method("AddAlias", &ReflectionPatcher::AddAlias, {"alias", "substitutes"})
        .Method("SubstitutesAliases", &ReflectionPatcher::SubstitutesAliases, {"str", "hugeNumbersToCode"})
        .Method("ClearAliases", &ReflectionPatcher::ClearAliases);
}
