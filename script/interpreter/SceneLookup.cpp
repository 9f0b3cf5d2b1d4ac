/*
 * Finds scene objects and their components for scripts and hands them back as boxed values. A
 * failed search gives an empty Value rather than an error, and objects being destroyed count as
 * not found.
 */
#include "script/interpreter/SceneLookup.h"

#include "engine/reflect/ValueTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace VeskScript {

using engine::Value;

engine::Value SceneLookup::FindObject(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return Value();
    engine::GameObject* go = engine::SceneManager::Instance().Find(nameOrPath);
    if (!go || go->IsDestroying()) return Value();
    return engine::ValueTraits<engine::GameObject*>::Box(go);
}

bool SceneLookup::IsSceneObject(const engine::Value& v) {
    return v.Kind() == engine::ValueKind::Object && v.IsWeak() && v.Type() && v.Type()->IsSceneObject();
}

engine::Value SceneLookup::Component(const engine::Value& sceneObject, std::string_view typeName) {
    if (!IsSceneObject(sceneObject)) return Value();
    // The value's pointer is of its own reflected type, so it is cast to engine::Object by that
    // type before the dynamic casts; a null result ends in an empty Value.
    auto* object = static_cast<engine::Object*>(sceneObject.Type()->CastTo(engine::TypeRegistry::Of<engine::Object>(), sceneObject.Ptr()));
    engine::GameObject* go = dynamic_cast<engine::GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<engine::Component*>(object)) go = c->gameObject();
    }
    if (!go) return Value();
    for (const auto& c : go->Components()) {
        if (c->IsDestroying()) continue;
        const engine::TypeInfo* t = c->GetType();
        // Compares the component's own type name only, not its bases; the first match wins.
        if (t && (t->Name() == typeName || t->FullName() == typeName)) return engine::ValueTraits<engine::Component*>::Box(c.get());
    }
    return Value();
}

}  // namespace VeskScript
