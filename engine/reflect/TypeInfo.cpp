/*
 * Keeps the process-wide table of runtime types and answers questions about each one: base and
 * interface walks, pointer casts, member lookup, default values and new instances. Types come in
 * through Register with a C++ type id or through RegisterNamed without one, while generic, array
 * and nullable types are built when first asked for and cached, so equal requests give the same
 * pointer and types can be compared by address. Registry calls reach the shared tables through
 * R(), whose first use registers the builtin types. Member searches start at the type itself and
 * climb its bases, so the most derived match comes first.
 */
#include "engine/reflect/TypeInfo.h"

#include <map>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/reflect/Decimal.h"
#include "engine/reflect/MethodInfo.h"

namespace engine {

void RegisterBuiltinTypes();            // BuiltinTypes.cpp
void FillArrayType(TypeInfo& array);    // Collections.cpp

void LoadContext::Problem(std::string_view what) {
    ++problems;
    const std::string where = Where();
    Log::Warningf("{}: {}: {}", file.empty() ? std::string("(data)") : file, where.empty() ? std::string("/") : where,
                  what);
}

std::string LoadContext::Where() const {
    // Without a root the path stands alone; with one, its text goes directly in front and no
    // separator is added.
    if (!pathRoot || !pathRootText) return path;
    return pathRootText(pathRoot) + path;
}

void LoadContext::RunDeferred() {
    // The list is moved out before it is walked, so a resolve that defers more work appends to the
    // emptied member and not to the vector being iterated. Such additions wait for the next call.
    auto list = std::move(deferred);
    deferred.clear();
    for (auto& d : list) d.resolve(d.out, d.path, *d.ctx);
}

TypeInfo::TypeInfo(std::string fullName, std::type_index id) : _fullName(std::move(fullName)), _id(id) {
    // The name is cut at the first '[' before the last dot is sought, because type arguments have
    // dots of their own: "System.Collections.Generic.List`1[System.Int32]" gives "List`1", not
    // "Int32]".
    std::string head = _fullName.substr(0, _fullName.find('['));
    auto dot = head.rfind('.');
    _name = dot == std::string::npos ? head : head.substr(dot + 1);
}

bool TypeInfo::IsSubclassOf(const TypeInfo* other) const {
    // The walk starts at this type, so a type counts as a subclass of itself. A null argument
    // gives false.
    for (const TypeInfo* t = this; t; t = t->_base)
        if (t == other) return true;
    return false;
}

bool TypeInfo::IsAssignableFrom(const TypeInfo* given) const {
    if (!given) return false;
    if (given == this || this == TypeRegistry::ObjectType()) return true;
    // At each level of the chain only the interfaces listed on that type are compared; the
    // interfaces of those interfaces are not followed.
    for (const TypeInfo* t = given; t; t = t->_base) {
        if (t == this) return true;
        if (IsInterface())
            for (const TypeInfo* i : t->_interfaces)
                if (i == this) return true;
    }
    return false;
}

// Moves the pointer one base at a time, because a base part can lie at another address than the
// whole object. An interface cast found at a level therefore gets the pointer already adjusted to
// that level. The result is null when the target is not reached or a link has no upcast, while a
// cast to the object type returns the pointer unchanged.
void* TypeInfo::CastTo(const TypeInfo* target, void* p) const {
    if (target == TypeRegistry::ObjectType()) return p;
    const TypeInfo* t = this;
    while (t && p) {
        if (t == target) return p;
        for (const auto& i : t->_interfaceCasts)
            if (i.type == target) return i.upcast(p);
        if (!t->_upcast) return nullptr;
        p = t->_upcast(p);
        t = t->_base;
    }
    return nullptr;
}

TypeInfo& TypeInfo::AddInterface(const TypeInfo* iface, void* (*upcast)(void*)) {
    if (!iface) return *this;
    // An interface added again only gets its upcast replaced, which keeps _interfaces free of
    // duplicates and in step with _interfaceCasts.
    for (auto& i : _interfaceCasts)
        if (i.type == iface) {
            i.upcast = upcast;
            return *this;
        }
    _interfaces.push_back(iface);
    _interfaceCasts.push_back({iface, upcast});
    TypeRegistry::Touch();
    return *this;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        for (const auto& f : t->_fields)
            if (f.name == name) return &f;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    // Derived fields come before base ones, and a base field hidden by a derived field of the same
    // name is still listed.
    std::vector<const FieldInfo*> out;
    for (const TypeInfo* t = this; t; t = t->_base)
        for (const auto& f : t->_fields) out.push_back(&f);
    return out;
}

// A field without the Scripts flag is passed over rather than ending the search, so a scriptable
// base field can be found behind a derived one of the same name. declaringType is written only on
// success.
const FieldInfo* TypeInfo::FindScriptMember(std::string_view name, const TypeInfo** declaringType) const {
    for (const TypeInfo* t = this; t; t = t->_base)
        for (const auto& f : t->_fields)
            if ((f.flags & Scripts) && f.name == name) {
                if (declaringType) *declaringType = t;
                return &f;
            }
    return nullptr;
}

// Collects instance methods from the whole chain but static ones only from this type, so statics
// are not inherited. An override and the base method it replaces both appear, the derived one
// earlier; choosing between them is left to the caller.
std::vector<const MethodInfo*> TypeInfo::MethodsNamed(std::string_view name) const {
    std::vector<const MethodInfo*> out;
    for (const TypeInfo* t = this; t; t = t->_base)
        for (const auto& m : t->_methods)
            if (!m->isStatic && (m->flags & Scripts) && m->name == name) out.push_back(m.get());
    for (const auto& m : _methods)
        if (m->isStatic && (m->flags & Scripts) && m->name == name) out.push_back(m.get());
    return out;
}

std::vector<const IndexerInfo*> TypeInfo::Indexers() const {
    std::vector<const IndexerInfo*> out;
    for (const TypeInfo* t = this; t; t = t->_base)
        for (const auto& ix : t->_indexers) out.push_back(ix.get());
    return out;
}

Value TypeInfo::DefaultValue() const {
    switch (_kind) {
        case TypeKind::Primitive:
            switch (_primitive) {
                case ValueKind::Bool: return Value::Bool(false);
                case ValueKind::Single: return Value::Single(0);
                case ValueKind::Double: return Value::Double(0);
                case ValueKind::UInt64: return Value::UInt64(0);
                default: return Value::Integer(_primitive, 0);
            }
        case TypeKind::Enum: return Value::Enum(this, 0);
        case TypeKind::Struct:
            // A nullable type is a struct by kind, yet its default is the empty Value and not a
            // boxed instance.
            if (_nullable) return Value();
            else {
                Box box = NewBox();
                return Value::Struct(this, std::move(box.keep), box.ptr);
            }
        default: return Value();
    }
}

// A registered _new takes precedence over everything else; value types then fall back to their
// default. What remains is a reference type, which needs a _create function.
Value TypeInfo::New() const {
    if (_new) return _new(*this);
    if (IsValueType()) return DefaultValue();
    // Scene objects, interfaces and types without a creator give an empty Value, not an error.
    if (_sceneObject || !_create || _kind == TypeKind::Interface) return Value();
    // A block that destroys the instance the way its type says.
    struct Owned final : KeepAlive::Block {
        void* p;
        void (*destroy)(void*);
        Owned(void* q, void (*d)(void*)) : p(q), destroy(d) {}
        ~Owned() override {
            if (destroy) destroy(p);
        }
    };
    void* p = _create();
    // The Value carries the owning block together with the pointer, so the instance is destroyed
    // with the block and not by the caller.
    return Value::Object(this, p, KeepAlive(new Owned(p, _destroy)));
}

namespace {
// An item with a known signature takes over the old one's place in the list. The old item moves to
// `retired` instead of being freed, because MethodsNamed and Indexers hand out raw pointers that
// callers may still hold. `retired` stores shared_ptr<const void>, so methods, constructors and
// indexers can share one list.
template <typename List, typename Item>
void AddOrReplace(List& list, Item item, std::vector<std::shared_ptr<const void>>& retired) {
    for (auto& existing : list)
        if (existing->signature == item->signature) {
            retired.push_back(existing);
            existing = std::move(item);
            TypeRegistry::Touch();
            return;
        }
    list.push_back(std::move(item));
    TypeRegistry::Touch();
}
}  // namespace

TypeInfo& TypeInfo::AddField(FieldInfo f) {
    TypeRegistry::Touch();
    // A field of the same name is overwritten in place, so a FieldInfo pointer to it handed out
    // earlier reads the new contents; nothing is retired as it is for methods.
    for (auto& existing : _fields)
        if (existing.name == f.name) {
            existing = std::move(f);
            return *this;
        }
    _fields.push_back(std::move(f));
    return *this;
}

TypeInfo& TypeInfo::AddMethod(std::shared_ptr<const MethodInfo> m) {
    AddOrReplace(_methods, std::move(m), _retired);
    return *this;
}

TypeInfo& TypeInfo::AddConstructor(std::shared_ptr<const MethodInfo> c) {
    AddOrReplace(_constructors, std::move(c), _retired);
    return *this;
}

TypeInfo& TypeInfo::AddIndexer(std::shared_ptr<const IndexerInfo> ix) {
    AddOrReplace(_indexers, std::move(ix), _retired);
    return *this;
}

TypeInfo& TypeInfo::AddEnumConstant(std::string name, std::int64_t v) {
    // Only names are compared, so several constants may share one value.
    for (auto& [n, value] : _enumConstants)
        if (n == name) {
            value = v;
            return *this;
        }
    _enumConstants.emplace_back(std::move(name), v);
    return *this;
}

namespace {

// byId and `named` own the types through unique_ptr, which keeps each address fixed while the
// containers grow. The other tables hold plain pointers into those two.
struct Registry {
    std::map<std::type_index, std::unique_ptr<TypeInfo>> byId;
    // Types already found, by the address of their mangled name: the ordered map compares
    // names letter by letter, and every new scene object asks once for its type. A type never
    // goes away, so an answer found stays true.
    std::unordered_map<const char*, const TypeInfo*> foundByName;
    // Types without a C++ id of their own, which all carry typeid(void) and so could not be told
    // apart in byId: RegisterNamed types, closed generics and arrays.
    std::vector<std::unique_ptr<TypeInfo>> named;
    // The first type to take a full name keeps it, since emplace does not overwrite.
    std::map<std::string, TypeInfo*, std::less<>> byFullName;
    // Different namespaces may use the same short name, hence the multimap. Closed generics and
    // arrays are not entered here.
    std::multimap<std::string, TypeInfo*, std::less<>> byShortName;
    // The order of the arguments is part of the key.
    std::map<std::pair<const TypeInfo*, std::vector<const TypeInfo*>>, const TypeInfo*> generics;
    std::map<std::pair<const TypeInfo*, int>, const TypeInfo*> arrays;
    // Indexed by ValueKind directly, so the kinds up to Double must stay within this range.
    const TypeInfo* primitives[static_cast<int>(ValueKind::Double) + 1] = {};
    const TypeInfo* object = nullptr;
    const TypeInfo* string = nullptr;
    const TypeInfo* decimal = nullptr;
    const TypeInfo* type = nullptr;
    const TypeInfo* list = nullptr;
    const TypeInfo* dictionary = nullptr;
    const TypeInfo* keyValuePair = nullptr;
    const TypeInfo* nullable = nullptr;
    bool builtins = false;
};

Registry& Raw() {
    static Registry r;
    return r;
}

Registry& R() {
    Registry& r = Raw();
    if (!r.builtins) {
        // Set before the registration runs, because Register itself comes back through R(); set
        // afterwards, it would recurse without end. Calls made meanwhile see a partly filled
        // registry.
        r.builtins = true;
        RegisterBuiltinTypes();
    }
    return r;
}

TypeInfo& Primitive(Registry& r, const char* name, std::type_index id, ValueKind kind) {
    TypeInfo& t = TypeRegistry::Register(name, id);
    t.SetKind(TypeKind::Primitive).SetPrimitive(kind);
    r.primitives[static_cast<int>(kind)] = &t;
    detail::gKindTypes[static_cast<int>(kind)] = &t;
    return t;
}

}  // namespace

// The registry's own vocabulary, before anything else is registered.
void RegisterCoreTypes() {
    Registry& r = Raw();
    Primitive(r, "System.Boolean", typeid(bool), ValueKind::Bool);
    Primitive(r, "System.Char", typeid(char16_t), ValueKind::Char);
    Primitive(r, "System.SByte", typeid(std::int8_t), ValueKind::SByte);
    Primitive(r, "System.Byte", typeid(std::uint8_t), ValueKind::Byte);
    Primitive(r, "System.Int16", typeid(std::int16_t), ValueKind::Int16);
    Primitive(r, "System.UInt16", typeid(std::uint16_t), ValueKind::UInt16);
    Primitive(r, "System.Int32", typeid(std::int32_t), ValueKind::Int32);
    Primitive(r, "System.UInt32", typeid(std::uint32_t), ValueKind::UInt32);
    Primitive(r, "System.Int64", typeid(std::int64_t), ValueKind::Int64);
    Primitive(r, "System.UInt64", typeid(std::uint64_t), ValueKind::UInt64);
    Primitive(r, "System.Single", typeid(float), ValueKind::Single);
    Primitive(r, "System.Double", typeid(double), ValueKind::Double);
    // The object type is filed under typeid(Value), so a lookup by the C++ type Value finds
    // System.Object.
    r.object = &TypeRegistry::Register("System.Object", typeid(Value));
    r.string = &TypeRegistry::Register("System.String", typeid(std::string));
    detail::gKindTypes[static_cast<int>(ValueKind::String)] = r.string;
    r.decimal = &TypeRegistry::Register("System.Decimal", typeid(Decimal)).SetKind(TypeKind::Struct);
    r.type = &TypeRegistry::Register("System.Type", typeid(TypeInfo));
    // The number after the backtick is part of the registered name and has to agree with the arity
    // set here, which MakeGeneric checks against the argument count.
    r.list = &TypeRegistry::RegisterNamed("System.Collections.Generic.List`1").SetGenericArity(1);
    r.dictionary = &TypeRegistry::RegisterNamed("System.Collections.Generic.Dictionary`2").SetGenericArity(2);
    r.keyValuePair = &TypeRegistry::RegisterNamed("System.Collections.Generic.KeyValuePair`2")
                          .SetGenericArity(2)
                          .SetKind(TypeKind::Struct);
    r.nullable = &TypeRegistry::RegisterNamed("System.Nullable`1").SetGenericArity(1).SetKind(TypeKind::Struct);
}

TypeInfo& TypeRegistry::Register(std::string fullName, std::type_index id) {
    auto& r = R();
    // Only the id decides: a second call with another name gets the first type back, and the new
    // name is dropped.
    auto it = r.byId.find(id);
    if (it != r.byId.end()) return *it->second;  // registering again is harmless
    auto info = std::make_unique<TypeInfo>(std::move(fullName), id);
    TypeInfo* raw = info.get();
    r.byId.emplace(id, std::move(info));
    r.byFullName.emplace(raw->FullName(), raw);
    r.byShortName.emplace(raw->Name(), raw);
    Touch();
    return *raw;
}

TypeInfo& TypeRegistry::RegisterNamed(std::string fullName) {
    auto& r = R();
    // An entry is reused only if it has no C++ id either; a type from Register that holds the same
    // full name is not handed out here.
    if (auto it = r.byFullName.find(fullName); it != r.byFullName.end() && it->second->Id() == typeid(void))
        return *it->second;
    auto info = std::make_unique<TypeInfo>(std::move(fullName), typeid(void));
    TypeInfo* raw = info.get();
    r.named.push_back(std::move(info));
    r.byFullName.emplace(raw->FullName(), raw);
    r.byShortName.emplace(raw->Name(), raw);
    Touch();
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = R();
    if (auto it = r.byFullName.find(name); it != r.byFullName.end()) return it->second;
    auto [lo, hi] = r.byShortName.equal_range(name);
    // A short name counts only when exactly one type has it. With "A.Node" and "B.Node"
    // registered, "Node" gives null and the full name is needed.
    if (lo != hi && std::next(lo) == hi) return lo->second;
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index id) {
    auto& r = R();
    // The key is the address of the name, not its text. Should the same type turn up with another
    // address, it misses here, is found in byId and gets a second entry.
    if (auto known = r.foundByName.find(id.name()); known != r.foundByName.end()) return known->second;
    auto it = r.byId.find(id);
    // A miss is not remembered, so a type registered later can still be found.
    if (it == r.byId.end()) return nullptr;
    r.foundByName.emplace(id.name(), it->second.get());
    return it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    // Walks byId only, so named definitions, closed generics and arrays are not included.
    for (auto& [id, info] : R().byId) out.push_back(info.get());
    return out;
}

const TypeInfo* TypeRegistry::FindFullName(std::string_view name) {
    auto& r = R();
    if (auto it = r.byFullName.find(name); it != r.byFullName.end()) return it->second;
    // "Element[]" or "Element[,]"...: the array type.
    if (name.size() > 2 && name.back() == ']') {
        // Steps back over the commas to the opening bracket. "System.Int32[,]" has 15 characters:
        // the scan starts at 13 and stops at 12, which gives rank 15 - 2 - 12 + 1 = 2 and the
        // element "System.Int32". A closed generic has no '[' there, so its name is found only
        // once MakeGeneric has built it.
        size_t open = name.size() - 2;
        while (open > 0 && name[open] == ',') --open;
        if (name[open] == '[') {
            int rank = static_cast<int>(name.size() - 2 - open) + 1;
            // The element may be an array name itself, so brackets are taken off from the right,
            // one pair per call.
            if (const TypeInfo* element = FindFullName(name.substr(0, open))) return MakeArray(element, rank);
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::MakeGeneric(const TypeInfo* definition, std::span<const TypeInfo* const> args) {
    if (!definition || !definition->IsGenericDefinition() ||
        static_cast<int>(args.size()) != definition->GenericArity())
        return nullptr;
    for (const TypeInfo* a : args)
        if (!a) return nullptr;
    auto& r = R();
    std::vector<const TypeInfo*> key(args.begin(), args.end());
    auto k = std::make_pair(definition, key);
    if (auto it = r.generics.find(k); it != r.generics.end()) return it->second;
    // The arguments are joined by commas without spaces, as in
    // "System.Collections.Generic.Dictionary`2[System.String,System.Int32]"; a lookup by full name
    // must spell it exactly so.
    std::string name = definition->FullName() + "[";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) name += ",";
        name += args[i]->FullName();
    }
    name += "]";
    auto info = std::make_unique<TypeInfo>(name, typeid(void));
    TypeInfo* raw = info.get();
    raw->SetKind(definition->Kind()).SetGeneric(definition, key).SetShortName(definition->Name());
    r.named.push_back(std::move(info));
    r.byFullName.emplace(raw->FullName(), raw);
    r.generics.emplace(std::move(k), raw);
    Touch();
    // Runs last, when the type is already cached: a factory that asks for the same closed type,
    // directly or through another, gets this pointer instead of starting the construction again.
    // The type it gets may not be filled in yet.
    if (definition->Factory()) definition->Factory()(*raw);
    return raw;
}

const TypeInfo* TypeRegistry::MakeArray(const TypeInfo* element, int rank) {
    if (!element || rank < 1 || rank > 32) return nullptr;
    auto& r = R();
    auto k = std::make_pair(element, rank);
    if (auto it = r.arrays.find(k); it != r.arrays.end()) return it->second;
    // A rank has one comma less than its number: rank 1 gives "[]", rank 3 gives "[,,]".
    std::string suffix = "[" + std::string(static_cast<size_t>(rank - 1), ',') + "]";
    auto info = std::make_unique<TypeInfo>(element->FullName() + suffix, typeid(void));
    TypeInfo* raw = info.get();
    // The constructor cuts the short name at the bracket, leaving "Int32" for "System.Int32[]", so
    // the suffix is put back here.
    raw->SetArray(element, rank).SetShortName(element->Name() + suffix);
    r.named.push_back(std::move(info));
    r.byFullName.emplace(raw->FullName(), raw);
    r.arrays.emplace(k, raw);
    Touch();
    // Called after the array is cached, for the same reason as a generic's factory.
    FillArrayType(*raw);
    return raw;
}

const TypeInfo* TypeRegistry::MakeNullable(const TypeInfo* underlying) {
    // Null, reference types and types already nullable come back unchanged, so nullables never
    // nest.
    if (!underlying || !underlying->IsValueType() || underlying->IsNullable()) return underlying;
    return MakeGeneric(NullableDefinition(), std::span<const TypeInfo* const>(&underlying, 1));
}

const TypeInfo* TypeRegistry::Primitive(ValueKind kind) {
    auto k = static_cast<int>(kind);
    // Keeps the index inside the primitives table; kinds outside Bool to Double, such as String,
    // give null.
    if (k < static_cast<int>(ValueKind::Bool) || k > static_cast<int>(ValueKind::Double)) return nullptr;
    return R().primitives[k];
}
const TypeInfo* TypeRegistry::ObjectType() { return R().object; }
const TypeInfo* TypeRegistry::StringType() { return R().string; }
const TypeInfo* TypeRegistry::DecimalType() { return R().decimal; }
const TypeInfo* TypeRegistry::TypeType() { return R().type; }
const TypeInfo* TypeRegistry::ListDefinition() { return R().list; }
const TypeInfo* TypeRegistry::DictionaryDefinition() { return R().dictionary; }
const TypeInfo* TypeRegistry::KeyValuePairDefinition() { return R().keyValuePair; }
const TypeInfo* TypeRegistry::NullableDefinition() { return R().nullable; }

}  // namespace engine
