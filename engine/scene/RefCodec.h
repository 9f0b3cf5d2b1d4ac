#pragma once
// Object references in scene files: a "/"-path to the object, resolved after the whole file
// is read; for a component type, that object's component of the type.
#include <string>
#include <type_traits>

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
namespace detail {
// The path that names `obj` in a file being written (relative inside a cloned tree).
std::string PathForWrite(const Object* obj);
// The object for a path read from a file, then the wanted part of it.
GameObject* ObjectForPath(LoadContext& ctx, const std::string& path);
void* ComponentOf(GameObject* go, const std::type_info& type, void* (*cast)(Object*));
}  // namespace detail

template <typename T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (!j.is_string()) {
            ctx.Problem("an object reference must be a path");
            return false;
        }
        ctx.deferred.push_back({&Resolve, &out, j.get<std::string>(), &ctx});
        return true;
    }
    static void Resolve(void* target, const std::string& path, LoadContext& ctx) {
        GameObject* go = detail::ObjectForPath(ctx, path);
        if (!go) {
            ctx.Problem("no object at '" + path + "'");
            return;
        }
        void* p = detail::ComponentOf(go, typeid(T), [](Object* o) -> void* { return dynamic_cast<T*>(o); });
        if (!p) {
            ctx.Problem("'" + path + "' has no component of the wanted type");
            return;
        }
        *static_cast<Ref<T>*>(target) = Ref<T>(static_cast<T*>(p));
    }
    static Json Write(const Ref<T>& r) {
        T* p = r.Get();
        if (!p) return nullptr;
        return detail::PathForWrite(Ref<T>::Object_(p));
    }
};

}  // namespace engine
