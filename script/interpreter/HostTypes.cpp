// The interpreter's own types as the registry knows them (callables, method groups), and what
// scripts may use of the scene's types: names, tags, activity, transforms and components.
#include <string>

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTypes.h"
#include "script/interpreter/FunctionNode.h"
#include "script/interpreter/MemberNodes.h"
#include "script/interpreter/SceneLookup.h"
#include "script/interpreter/ScriptContext.h"

namespace VeskScript {

using namespace engine;

namespace {

// The strings are the names scripts use, so renaming one breaks the scripts that rely on it.
// ScriptProperty entries are given a getter and a setter; Property entries are given no setter
// function, which is why activity is changed through SetActive.
void RegisterSceneMembers() {
    Reflect<Object>("Engine.Object")
        .ScriptProperty("Name", &Object::Name, &Object::SetName)
        .Method("GetInstanceID", &Object::GetInstanceID)
        .Info()
        .SetTextOf([](const Value& v) {
            // The pointer belongs to the value's own type, so it is cast to Object before the name
            // is read; a failed cast gives an empty name. A GameObject named Door reads as "Door
            // (Engine.GameObject)".
            auto* o = static_cast<const Object*>(v.Type()->CastTo(TypeRegistry::Of<Object>(), v.Ptr()));
            return (o ? o->Name() : std::string()) + " (" + v.Type()->FullName() + ")";
        });
    Reflect<GameObject>("Engine.GameObject")
        .ScriptProperty("Tag", &GameObject::Tag, &GameObject::SetTag)
        .ScriptProperty("Layer", &GameObject::Layer, &GameObject::SetLayer)
        .Property("activeSelf", &GameObject::activeSelf)
        .Property("activeInHierarchy", &GameObject::activeInHierarchy)
        .Property("transform", &GameObject::transform)
        .Method("SetActive", &GameObject::SetActive, {"value"})
        .Method("CompareTag", &GameObject::CompareTag, {"tag"})
        .InstanceMethod("GetComponent",
                        [](GameObject& self, const std::string& type) {
                            // The lookup takes a Value, so the object is boxed first.
                            // MemberAccessNode::Lookup falls back to the same function for names
                            // that match no member.
                            return SceneLookup::Component(ValueTraits<GameObject*>::Box(&self), type);
                        },
                        {"type"})
        .Method("Find", [](const std::string& path) { return SceneLookup::FindObject(path); }, {"name"});
    // Tag is registered without a setter here, unlike on GameObject, so scripts write it through
    // the game object.
    Reflect<Component>("Engine.Component")
        .Property("gameObject", &Component::gameObject)
        .Property("transform", &Component::transform)
        .Property("Tag", &Component::Tag)
        .Method("CompareTag", &Component::CompareTag, {"tag"})
        .InstanceMethod("GetComponent",
                        [](Component& self, const std::string& type) {
                            return SceneLookup::Component(ValueTraits<Component*>::Box(&self), type);
                        },
                        {"type"});
    Reflect<Behaviour>("Engine.Behaviour")
        .ScriptProperty("enabled", &Behaviour::enabled, &Behaviour::SetEnabled)
        .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);
    Reflect<Transform>("Engine.Transform")
        .ScriptProperty("Position", &Transform::Position, &Transform::SetPosition)
        .ScriptProperty("LocalPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .ScriptProperty("EulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
        .ScriptProperty("LocalEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .ScriptProperty("LocalScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Property("parent", &Transform::parent)
        .Property("childCount", &Transform::childCount)
        .Method("GetChild", &Transform::GetChild, {"index"})
        .Method("Find", &Transform::Find, {"n"});
}

}  // namespace

// FunctionNode::Type and BoundMethodGroup::Type call this before they ask the registry for their
// types, so it has to stand repeated calls.
void ScriptContext::RegisterScriptTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that comes back here during registration returns at
    // once instead of starting over.
    done = true;
    RegisterSceneTypes();
    RegisterSceneMembers();
    // FunctionNode lists this interface below, and AsCallable accepts other types by the same
    // relation.
    Reflect<ICallable>("VeskScript.ICallable").Info().SetKind(TypeKind::Interface);
    // The direct cast holds because FunctionNode::AsValue stores a FunctionNode pointer, not a
    // pointer to one of its bases.
    Reflect<FunctionNode>("VeskScript.FunctionNode").Interface<ICallable>().Info().SetTextOf([](const Value& v) {
        return static_cast<const FunctionNode*>(v.Ptr())->ToString();
    });
    // The text names the group alone, not the instance it is bound to. The group must be set, as
    // BoundMethodGroup::Make does.
    Reflect<BoundMethodGroup>("VeskScript.MethodDesc").Info().SetTextOf([](const Value& v) {
        return static_cast<const BoundMethodGroup*>(v.Ptr())->group->ToString();
    });
}

}  // namespace VeskScript
