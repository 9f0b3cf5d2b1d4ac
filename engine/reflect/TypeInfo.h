#pragma once
// The type registry: types by name with their base, a way to create them, and their fields
// by name. The scene loader, the debug panel and the script interpreter all read and write
// the game through it, so a component's fields are named once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/json/Json.h"

namespace engine {

class TypeInfo;

// What a field is visible to.
enum MemberFlags : unsigned {
    SceneData = 1u << 0,   // scene files and templates
    DebugPanel = 1u << 1,  // the debug panel
    Scripts = 1u << 2,     // the script language (opt-in)
    DefaultFlags = SceneData,
};

// State of one file being read: references to other objects are resolved after the whole
// file is read, and problems are reported with the file and the object's path.
struct LoadContext {
    std::string file;
    std::string path;  // object path within the file
    // Finds an object by path (relative to the file's root, or absolute in the scene).
    std::function<void*(std::string_view path)> resolveObject;
    // Finds a shared resource (material, sprite, clip, template...) by kind and name.
    std::function<std::shared_ptr<void>(std::string_view kind, std::string_view name)> resolveResource;
    std::vector<std::function<void()>> deferred;
    int problems = 0;

    void Problem(std::string_view what);
    void RunDeferred();
};

struct FieldInfo {
    std::string name;
    std::type_index type = typeid(void);
    unsigned flags = DefaultFlags;
    std::function<bool(void* obj, const Json& j, LoadContext& ctx)> read;
    std::function<Json(const void* obj)> write;
};

enum class TypeKind { Primitive, Enum, Struct, Class, Interface };

class TypeInfo {
public:
    TypeInfo(std::string fullName, std::type_index id);

    const std::string& FullName() const { return _fullName; }
    const std::string& Name() const { return _name; }
    std::type_index Id() const { return _id; }
    TypeKind Kind() const { return _kind; }
    const TypeInfo* Base() const { return _base; }
    bool IsSubclassOf(const TypeInfo* other) const;
    bool CanCreate() const { return static_cast<bool>(_create); }

    // A new instance (as the most derived type); the caller owns it.
    void* Create() const { return _create ? _create() : nullptr; }
    void Destroy(void* p) const {
        if (_destroy && p) _destroy(p);
    }
    // Casts a pointer to this type up to `target` (a base); null when it is not one.
    void* CastTo(const TypeInfo* target, void* p) const;

    // Fields, own ones first in declaration order, then the bases'.
    const std::vector<FieldInfo>& OwnFields() const { return _fields; }
    const FieldInfo* FindField(std::string_view name) const;
    std::vector<const FieldInfo*> AllFields() const;

    // Registration (through Reflect<T>).
    TypeInfo& SetKind(TypeKind k) { _kind = k; return *this; }
    TypeInfo& SetBase(const TypeInfo* base, void* (*upcast)(void*)) { _base = base; _upcast = upcast; return *this; }
    TypeInfo& SetFactory(std::function<void*()> create, void (*destroy)(void*)) { _create = std::move(create); _destroy = destroy; return *this; }
    TypeInfo& AddField(FieldInfo f);

private:
    std::string _fullName;
    std::string _name;
    std::type_index _id;
    TypeKind _kind = TypeKind::Class;
    const TypeInfo* _base = nullptr;
    void* (*_upcast)(void*) = nullptr;
    std::function<void*()> _create;
    void (*_destroy)(void*) = nullptr;
    std::vector<FieldInfo> _fields;
};

class TypeRegistry {
public:
    // Makes or finds the entry for a C++ type under a full name ("Namespace.Name" or "Name").
    static TypeInfo& Register(std::string fullName, std::type_index id);
    static const TypeInfo* Find(std::string_view name);  // full name, or short name when unique
    static const TypeInfo* Find(std::type_index id);
    template <typename T>
    static const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
    static std::vector<const TypeInfo*> All();
};

}  // namespace engine
