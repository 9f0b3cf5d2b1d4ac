/*
 * Gives objects their ids, weak handles and cached type, and passes requests to destroy or keep
 * one to SceneManager, ignoring null.
 */
#include "engine/scene/Object.h"

#include "engine/reflect/TypeInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : _id(g_nextId++) {}

Object::~Object() {
    // Refs share this handle and may outlive the object; the null target makes them read as none.
    if (_handle) _handle->target = nullptr;
    if (_followed) ++s_followedGone;
}

void Object::MakeHandle() const {
    _handle = std::make_shared<ObjectHandle>();
    _handle->target = const_cast<Object*>(this);
}

const TypeInfo* Object::GetType() const {
    // Kept once found: registered types never go away.
    if (!_type) _type = TypeRegistry::Find(std::type_index(typeid(*this)));
    // Null is not kept, so a type registered later is still found.
    return _type;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj) return;
    SceneManager::Instance().QueueDestroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    SceneManager::Instance().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    SceneManager::Instance().KeepAcrossLoads(obj);
}

}  // namespace engine
