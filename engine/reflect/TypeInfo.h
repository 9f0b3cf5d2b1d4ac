#pragma once
// The type registry: types by name with their kind, base, interfaces, generic arguments and
// members, a way to create them, and their fields by name. The scene loader, the debug panel
// and the script interpreter all read and write the game through it, so a component's fields
// are named once.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/json/Json.h"
#include "engine/reflect/Value.h"

namespace engine {

class TypeInfo;
class MethodInfo;
struct IndexerInfo;

// What a member is visible to.
enum MemberFlags : unsigned {
    SceneData = 1u << 0,   // scene files and templates
    DebugPanel = 1u << 1,  // the debug panel
    Scripts = 1u << 2,     // the script language (opt-in)
    DefaultFlags = SceneData,
};

// A type named by a C++ type, found in the registry when first asked for (members are often
// registered before the types they use).
class TypeRef {
public:
    using Resolver = const TypeInfo* (*)();
    TypeRef() = default;
    explicit TypeRef(Resolver r) : _resolve(r) {}
    TypeRef(const TypeInfo* t) : _cached(t) {}
    const TypeInfo* Get() const {
        if (!_cached && _resolve) _cached = _resolve();
        return _cached;
    }
    bool IsVoid() const { return !_resolve && !_cached; }

private:
    Resolver _resolve = nullptr;
    mutable const TypeInfo* _cached = nullptr;
};

// State of one file being read: references to other objects are resolved after the whole
// file is read, and problems are reported with the file and the object's path.
struct LoadContext {
    std::string file;
    std::string path;  // object path within the file (after pathRoot's, when there is one)
    // Where `path` starts, worked out only when a problem is told (the path of the object a
    // template's copy is built under is long, and it is rarely needed).
    const void* pathRoot = nullptr;
    std::string (*pathRootText)(const void* root) = nullptr;
    // Finds an object by path (relative to the file's root, or absolute in the scene).
    std::function<void*(std::string_view path)> resolveObject;
    // Finds a shared resource (material, sprite, clip, template...) by kind and name.
    std::function<std::shared_ptr<void>(std::string_view kind, std::string_view name)> resolveResource;
    // A reference read from the file, resolved into `out` once the whole file is read (a plain
    // record rather than a closure: a template's copies each make a few).
    struct Deferred {
        void (*resolve)(void* out, const std::string& path, LoadContext& ctx);
        void* out;
        std::string path;
        LoadContext* ctx;
    };
    std::vector<Deferred> deferred;
    int problems = 0;

    void Problem(std::string_view what);
    // The whole object path problems name.
    std::string Where() const;
    void RunDeferred();
};

// A field's value read from scene data apart from any object, then given to any number of them
// (a template's copies).
class FieldValue {
public:
    virtual ~FieldValue() = default;
    virtual void AssignTo(void* obj) const = 0;
};

// A field or a non-indexed property. Scene data goes through read and write (JSON); scripts
// through get and set (values), which are empty where the C++ type has no value form.
struct FieldInfo {
    std::string name;
    std::type_index type = typeid(void);
    unsigned flags = DefaultFlags;
    std::function<bool(void* obj, const Json& j, LoadContext& ctx)> read;
    std::function<Json(const void* obj)> write;
    // Plain values only (numbers, texts, vectors, shapes, lists of these...: what reads nothing but
    // its JSON, the same each time): reads the value as `read` does, problems and all, into a
    // value of its own; none when it could not be read. Empty for references, resources and the
    // rest, which are read afresh for each object.
    std::function<std::unique_ptr<const FieldValue>(const Json& j, LoadContext& ctx)> decode;

    TypeRef valueType;
    bool isStatic = false;
    bool isProperty = false;
    // `obj` is the instance as the declaring type (null when static); `self` is the value it
    // came from, which keeps it alive while a view of one of its members is held.
    std::function<Value(void* obj, const Value& self)> get;
    // The value is already of valueType.
    std::function<void(void* obj, const Value& value)> set;
};

enum class TypeKind { Primitive, Enum, Struct, Class, Interface, Array };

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

    bool IsValueType() const { return _kind == TypeKind::Primitive || _kind == TypeKind::Enum || _kind == TypeKind::Struct; }
    bool IsPrimitive() const { return _kind == TypeKind::Primitive; }
    bool IsEnum() const { return _kind == TypeKind::Enum; }
    // A value type that is neither primitive nor an enumeration (decimals are structs).
    bool IsStruct() const { return _kind == TypeKind::Struct; }
    // A reference type that is not an interface (arrays included).
    bool IsClass() const { return _kind == TypeKind::Class || _kind == TypeKind::Array; }
    bool IsInterface() const { return _kind == TypeKind::Interface; }
    bool IsArray() const { return _kind == TypeKind::Array; }
    bool IsNullable() const { return _nullable; }
    // Objects of this type live in the scene and are held weakly; scripts cannot `new` them
    // without a registered constructor.
    bool IsSceneObject() const { return _sceneObject; }
    ValueKind PrimitiveKind() const { return _primitive; }

    const TypeInfo* ElementType() const { return _element; }
    int Rank() const { return _rank; }

    bool IsGenericDefinition() const { return _genericArity > 0 && _genericArgs.empty(); }
    int GenericArity() const { return _genericArity; }
    const TypeInfo* GenericDefinition() const { return _genericDefinition; }
    const std::vector<const TypeInfo*>& GenericArguments() const { return _genericArgs; }
    const std::vector<const TypeInfo*>& Interfaces() const { return _interfaces; }

    // Whether a value of `given` may stand where this type is wanted: the same type, a base
    // class, an implemented interface; anything where the root object type is wanted.
    bool IsAssignableFrom(const TypeInfo* given) const;

    // A new instance (as the most derived type); the caller owns it.
    void* Create() const { return _create ? _create() : nullptr; }
    void Destroy(void* p) const {
        if (_destroy && p) _destroy(p);
    }
    // Casts a pointer to this type up to `target` (a base or an interface); null when it is
    // not one.
    void* CastTo(const TypeInfo* target, void* p) const;

    // Fields, own ones first in declaration order, then the bases'.
    const std::vector<FieldInfo>& OwnFields() const { return _fields; }
    const FieldInfo* FindField(std::string_view name) const;
    std::vector<const FieldInfo*> AllFields() const;
    // A field or property visible to scripts, own or inherited.
    const FieldInfo* FindScriptMember(std::string_view name, const TypeInfo** declaringType = nullptr) const;

    // Methods visible to scripts with this exact name, in a fixed order: own instance methods,
    // then inherited instance methods (nearest base first), then own static methods.
    std::vector<const MethodInfo*> MethodsNamed(std::string_view name) const;
    const std::vector<std::shared_ptr<const MethodInfo>>& OwnMethods() const { return _methods; }
    const std::vector<std::shared_ptr<const MethodInfo>>& Constructors() const { return _constructors; }
    // Indexers, own first in registration order, then the bases'.
    std::vector<const IndexerInfo*> Indexers() const;

    // Value types: a default instance; reference types: none.
    Value DefaultValue() const;
    // Parameterless construction: a value type's default, or a new instance owned by the value.
    // None when the type cannot be created so.
    Value New() const;

    // Boxes of a struct type: an instance and what keeps it alive.
    struct Box {
        KeepAlive keep;
        void* ptr = nullptr;
    };
    Box NewBox() const { return _newBox ? _newBox() : Box{}; }
    Box CopyBox(const void* src) const { return _copyBox ? _copyBox(src) : Box{}; }
    void AssignBox(void* dst, const void* src) const {
        if (_assignBox) _assignBox(dst, src);
    }
    bool HasBoxEquality() const { return _equalBoxes != nullptr; }
    bool BoxesEqual(const void* a, const void* b) const { return _equalBoxes && _equalBoxes(a, b); }

    // Enumerations: the named constants in registration order, and the integer kind below.
    const std::vector<std::pair<std::string, std::int64_t>>& EnumConstants() const { return _enumConstants; }
    ValueKind EnumUnderlying() const { return _primitive; }

    // A value's default text when the type says more than its name.
    const std::function<std::string(const Value&)>& TextOf() const { return _toText; }
    // Walks a collection's items in order; the visitor returns false to stop.
    using ItemVisitor = std::function<bool(const Value&)>;
    const std::function<void(const Value&, const ItemVisitor&)>& ForEach() const { return _forEach; }
    // The identity of an object value (two views of one game list are the same list).
    const void* IdentityOf(const Value& v) const { return _identity ? _identity(v) : v.Ptr(); }

    // Registration (through Reflect<T> and the registry's own factories).
    TypeInfo& SetKind(TypeKind k) { _kind = k; return *this; }
    TypeInfo& SetBase(const TypeInfo* base, void* (*upcast)(void*)) { _base = base; _upcast = upcast; return *this; }
    TypeInfo& AddInterface(const TypeInfo* iface, void* (*upcast)(void*));
    TypeInfo& SetFactory(std::function<void*()> create, void (*destroy)(void*)) { _create = std::move(create); _destroy = destroy; return *this; }
    TypeInfo& SetBoxOps(Box (*newBox)(), Box (*copyBox)(const void*),
                        void (*assignBox)(void*, const void*), bool (*equalBoxes)(const void*, const void*)) {
        _newBox = newBox;
        _copyBox = copyBox;
        _assignBox = assignBox;
        _equalBoxes = equalBoxes;
        return *this;
    }
    TypeInfo& SetSceneObject(bool s) { _sceneObject = s; return *this; }
    TypeInfo& SetPrimitive(ValueKind k) { _primitive = k; return *this; }
    TypeInfo& SetNullable(bool n) { _nullable = n; return *this; }
    TypeInfo& SetArray(const TypeInfo* element, int rank) { _kind = TypeKind::Array; _element = element; _rank = rank; return *this; }
    TypeInfo& SetGenericArity(int n) { _genericArity = n; return *this; }
    TypeInfo& SetGeneric(const TypeInfo* definition, std::vector<const TypeInfo*> args) {
        _genericDefinition = definition;
        _genericArgs = std::move(args);
        _genericArity = static_cast<int>(_genericArgs.size());
        return *this;
    }
    TypeInfo& AddField(FieldInfo f);
    TypeInfo& AddMethod(std::shared_ptr<const MethodInfo> m);
    TypeInfo& AddConstructor(std::shared_ptr<const MethodInfo> c);
    TypeInfo& AddIndexer(std::shared_ptr<const IndexerInfo> ix);
    TypeInfo& AddEnumConstant(std::string name, std::int64_t v);
    TypeInfo& SetTextOf(std::function<std::string(const Value&)> f) { _toText = std::move(f); return *this; }
    TypeInfo& SetForEach(std::function<void(const Value&, const ItemVisitor&)> f) { _forEach = std::move(f); return *this; }
    TypeInfo& SetIdentity(const void* (*f)(const Value&)) { _identity = f; return *this; }
    // Parameterless construction when the type makes its instances itself (collections).
    TypeInfo& SetNew(std::function<Value(const TypeInfo&)> f) { _new = std::move(f); return *this; }
    TypeInfo& SetShortName(std::string name) { _name = std::move(name); return *this; }

    // Generic definitions: fills a constructed type's members for its arguments.
    using GenericFactory = std::function<void(TypeInfo& constructed)>;
    TypeInfo& SetGenericFactory(GenericFactory f) { _genericFactory = std::move(f); return *this; }
    const GenericFactory& Factory() const { return _genericFactory; }

private:
    std::string _fullName;
    std::string _name;
    std::type_index _id;
    TypeKind _kind = TypeKind::Class;
    ValueKind _primitive = ValueKind::None;
    bool _nullable = false;
    bool _sceneObject = false;
    const TypeInfo* _base = nullptr;
    void* (*_upcast)(void*) = nullptr;
    struct Interface {
        const TypeInfo* type;
        void* (*upcast)(void*);
    };
    std::vector<const TypeInfo*> _interfaces;
    std::vector<Interface> _interfaceCasts;
    const TypeInfo* _element = nullptr;
    int _rank = 0;
    int _genericArity = 0;
    const TypeInfo* _genericDefinition = nullptr;
    std::vector<const TypeInfo*> _genericArgs;
    GenericFactory _genericFactory;

    std::function<void*()> _create;
    void (*_destroy)(void*) = nullptr;
    Box (*_newBox)() = nullptr;
    Box (*_copyBox)(const void*) = nullptr;
    void (*_assignBox)(void*, const void*) = nullptr;
    bool (*_equalBoxes)(const void*, const void*) = nullptr;

    std::vector<FieldInfo> _fields;
    std::vector<std::shared_ptr<const MethodInfo>> _methods;
    std::vector<std::shared_ptr<const MethodInfo>> _constructors;
    std::vector<std::shared_ptr<const IndexerInfo>> _indexers;
    // Members replaced by a later registration stay alive: call sites may still point at them.
    std::vector<std::shared_ptr<const void>> _retired;
    std::vector<std::pair<std::string, std::int64_t>> _enumConstants;
    std::function<std::string(const Value&)> _toText;
    std::function<void(const Value&, const ItemVisitor&)> _forEach;
    const void* (*_identity)(const Value&) = nullptr;
    std::function<Value(const TypeInfo&)> _new;
};

class TypeRegistry {
public:
    // Makes or finds the entry for a C++ type under a full name ("Namespace.Name" or "Name").
    static TypeInfo& Register(std::string fullName, std::type_index id);
    // A type with no C++ type of its own (script-side types, generic definitions).
    static TypeInfo& RegisterNamed(std::string fullName);
    static const TypeInfo* Find(std::string_view name);  // full name, or short name when unique
    static const TypeInfo* Find(std::type_index id);
    template <typename T>
    static const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
    static std::vector<const TypeInfo*> All();

    // By full name only: generic definitions carry their arity ("...List`1"), and a full name
    // followed by "[]" or "[,]"... names that array type.
    static const TypeInfo* FindFullName(std::string_view name);
    // The type made from a generic definition and its arguments (made once, then shared).
    static const TypeInfo* MakeGeneric(const TypeInfo* definition, std::span<const TypeInfo* const> args);
    static const TypeInfo* MakeArray(const TypeInfo* element, int rank);
    static const TypeInfo* MakeNullable(const TypeInfo* underlying);

    // The built-in types.
    static const TypeInfo* Primitive(ValueKind kind);
    static const TypeInfo* ObjectType();
    static const TypeInfo* StringType();
    static const TypeInfo* DecimalType();
    static const TypeInfo* TypeType();
    static const TypeInfo* ListDefinition();
    static const TypeInfo* DictionaryDefinition();
    static const TypeInfo* KeyValuePairDefinition();
    static const TypeInfo* NullableDefinition();

    // Bumped whenever a member or a type is added, so that callers may cache lookups.
    static std::uint64_t Generation() { return _generation; }
    static void Touch() { ++_generation; }

private:
    static inline std::uint64_t _generation = 1;
};

}  // namespace engine
