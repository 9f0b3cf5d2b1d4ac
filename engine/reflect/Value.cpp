/*
 * Makes values of every kind and answers what type they have, whether two are equal and how they
 * hash. A value pairs a kind and a small union with a KeepAlive, which holds whatever its pointer
 * needs to stay valid; factories given a null pointer return an empty value instead of failing.
 * Equality, hashing and copying of structs and objects are passed to the value's TypeInfo. The
 * helpers at the end raise the reflection errors, register delegate types on first use and convert
 * values to a wanted type.
 */
#include "engine/reflect/Value.h"

#include <fmt/format.h>

#include <cstring>
#include <functional>

#include "engine/reflect/Collections.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueTraits.h"

namespace engine {

// The shared pointer itself becomes the kept item, so the block holds one reference for as long as
// a copy of the KeepAlive lives. Shared() recognises this form and hands the same pointer back.
KeepAlive KeepAlive::Of(std::shared_ptr<void> p) {
    if (!p) return {};
    std::shared_ptr<void>* out;
    return Make<std::shared_ptr<void>>(out, std::move(p));
}

// A block made by Of gives back its original shared pointer. For other blocks the result points at
// the block, not at the item inside, and its deleter holds a copy of this KeepAlive; the reference
// is dropped when the last shared pointer goes.
std::shared_ptr<void> KeepAlive::Shared() const {
    if (!_block) return nullptr;
    if (auto* shared = dynamic_cast<Holder<std::shared_ptr<void>>*>(_block)) return shared->item;
    KeepAlive copy = *this;
    return std::shared_ptr<void>(static_cast<void*>(_block), [copy](void*) mutable { copy = KeepAlive(); });
}

Value Value::String(std::string text) {
    // A running script pays for every text it makes, whoever makes it for it.
    AllocationBudget::Charge(text.size());
    Value r;
    r._kind = ValueKind::String;
    std::string* out;
    r._keep = KeepAlive::Make<std::string>(out, std::move(text));
    r._u.p = out;
    return r;
}

Value Value::Enum(const TypeInfo* type, std::int64_t v) {
    Value r;
    r._kind = ValueKind::Enum;
    r._type = type;
    r._u.i = v;
    return r;
}

// Takes the box as it is, without copying the struct, so values made from the same box see each
// other's changes. Copy() is what separates them.
Value Value::Struct(const TypeInfo* type, KeepAlive box, void* ptr) {
    Value r;
    if (!box || !ptr) return r;
    r._kind = ValueKind::Struct;
    r._type = type;
    r._u.p = ptr;
    r._keep = std::move(box);
    return r;
}

Value Value::Object(const TypeInfo* type, void* ptr, KeepAlive keep) {
    Value r;
    if (!ptr) return r;
    r._kind = ValueKind::Object;
    r._type = type;
    r._u.p = ptr;
    r._keep = std::move(keep);
    return r;
}

// Keeps the handle alive rather than the object, so holding the value does not prolong the
// object's life. A handle whose target is already gone gives an empty value.
Value Value::SceneObject(const TypeInfo* type, void* ptr, std::shared_ptr<ObjectHandle> handle) {
    Value r;
    if (!ptr || !handle || !handle->target) return r;
    r._kind = ValueKind::Object;
    r._type = type;
    r._u.p = ptr;
    std::shared_ptr<ObjectHandle>* out;
    r._keep = KeepAlive::Make<std::shared_ptr<ObjectHandle>>(out, std::move(handle));
    r._weak = true;
    return r;
}

// A view of something stored inside its owner: it shares the owner's KeepAlive and its weakness,
// so a member of a scene object is held no more strongly than the object itself.
Value Value::Member(const TypeInfo* type, void* ptr, const Value& owner) {
    Value r;
    if (!ptr) return r;
    r._kind = ValueKind::Object;
    r._type = type;
    r._u.p = ptr;
    r._keep = owner._keep;
    r._weak = owner._weak;
    return r;
}

Value Value::Type(const TypeInfo* type) {
    Value r;
    if (!type) return r;
    r._kind = ValueKind::Type;
    r._u.t = type;
    return r;
}

// Narrow kinds keep only the low bits: 300 as Byte becomes 44, and -1 as UInt16 becomes 65535. A
// kind not listed gives an Int64.
Value Value::Integer(ValueKind kind, std::int64_t v) {
    switch (kind) {
        case ValueKind::SByte: return SByte(static_cast<std::int8_t>(v));
        case ValueKind::Byte: return Byte(static_cast<std::uint8_t>(v));
        case ValueKind::Int16: return Int16(static_cast<std::int16_t>(v));
        case ValueKind::UInt16: return UInt16(static_cast<std::uint16_t>(v));
        case ValueKind::Int32: return Int32(static_cast<std::int32_t>(v));
        case ValueKind::UInt32: return UInt32(static_cast<std::uint32_t>(v));
        case ValueKind::UInt64: return UInt64(static_cast<std::uint64_t>(v));
        case ValueKind::Char: return Char(static_cast<char16_t>(v));
        case ValueKind::Bool: return Bool(v != 0);
        default: return Int64(v);
    }
}

// Only structs are duplicated; other kinds share their content with the result. A struct type
// without a copy operation also returns the same box.
Value Value::Copy() const {
    if (_kind != ValueKind::Struct || !_type) return *this;
    TypeInfo::Box box = _type->CopyBox(_u.p);
    return box.ptr ? Struct(_type, std::move(box.keep), box.ptr) : *this;
}

const TypeInfo* Value::Type() const {
    // The shortcut relies on the order of ValueKind, with String last among the kinds looked up
    // here. Weak values skip it and go by Kind(), as do kinds whose table entry is still null.
    if (!_weak && _kind <= ValueKind::String && _kind != ValueKind::None)
        if (const TypeInfo* t = detail::gKindTypes[static_cast<int>(_kind)]) return t;
    switch (Kind()) {
        case ValueKind::None: return nullptr;
        case ValueKind::String: return TypeRegistry::StringType();
        case ValueKind::Enum:
        case ValueKind::Struct:
        case ValueKind::Object: return _type;
        case ValueKind::Type: return TypeRegistry::TypeType();
        default: return TypeRegistry::Primitive(_kind);
    }
}

// Kinds must match first, with no numeric promotion: an Int32 1 and an Int64 1 are different.
bool Value::Equals(const Value& a, const Value& b) {
    ValueKind ka = a.Kind(), kb = b.Kind();
    if (ka != kb) return false;
    switch (ka) {
        case ValueKind::None: return true;
        // The second half is true only when both are NaN, so a NaN equals another NaN here, unlike
        // with plain ==.
        case ValueKind::Single: return a._u.f == b._u.f || (a._u.f != a._u.f && b._u.f != b._u.f);
        case ValueKind::Double: return a._u.d == b._u.d || (a._u.d != a._u.d && b._u.d != b._u.d);
        case ValueKind::String: return a.AsString() == b.AsString();
        case ValueKind::Enum: return a._type == b._type && a._u.i == b._u.i;
        case ValueKind::Type: return a._u.t == b._u.t;
        case ValueKind::Struct: {
            if (a._type != b._type) return false;
            if (a._u.p == b._u.p) return true;
            if (a._type == TypeRegistry::DecimalType())
                return Decimal::Compare(*static_cast<const Decimal*>(a._u.p), *static_cast<const Decimal*>(b._u.p)) == 0;
            if (a._type->HasBoxEquality()) return a._type->BoxesEqual(a._u.p, b._u.p);
            // Without an equality operation, structs are compared field by field, recursing
            // through Equals. Properties are left out, so no computed getter runs.
            for (const FieldInfo* f : a._type->AllFields()) {
                if (f->isStatic || f->isProperty || !f->get) continue;
                if (!Equals(f->get(a._u.p, a), f->get(b._u.p, b))) return false;
            }
            return true;
        }
        case ValueKind::Object: {
            const TypeInfo* t = a.Type();
            // Under one type the identity decides, so two views of one list are equal; under
            // different types only the raw addresses are compared.
            return t == b.Type() ? t->IdentityOf(a) == t->IdentityOf(b) : a._u.p == b._u.p;
        }
        default: return a._u.u == b._u.u;
    }
}

size_t Value::Hash() const {
    ValueKind k = Kind();
    switch (k) {
        case ValueKind::None: return 0;
        case ValueKind::String: return std::hash<std::string>()(AsString());
        case ValueKind::Single: return std::hash<float>()(_u.f);
        case ValueKind::Double: return std::hash<double>()(_u.d);
        case ValueKind::Struct:
            if (_type == TypeRegistry::DecimalType()) return std::hash<double>()(static_cast<const Decimal*>(_u.p)->ToDouble());
            // Hashes the type alone, so equal structs agree whatever their fields hold. All values
            // of one struct type therefore collide, and Equals has to tell them apart.
            return std::hash<const void*>()(_type);
        case ValueKind::Object: {
            const TypeInfo* t = Type();
            return std::hash<const void*>()(t ? t->IdentityOf(*this) : _u.p);
        }
        // The kind is mixed in to spread equal numbers of different kinds. An enum's type is not,
        // so constants with the same number in two enums collide and are separated by Equals.
        default: return std::hash<std::uint64_t>()(_u.u) ^ (static_cast<size_t>(k) << 1);
    }
}

namespace detail {

void ThrowUnregistered(const std::type_info& t) {
    throw ReflectError(ReflectError::Kind::InvalidOperation, fmt::format("The type {} is not registered", t.name()));
}

void ThrowWrongValue(const Value& v, const TypeInfo* wanted) {
    const TypeInfo* t = v.Type();
    if (v.IsNone())
        throw ReflectError(ReflectError::Kind::InvalidOperation, "Object reference not set to an instance of an object.");
    throw ReflectError(ReflectError::Kind::InvalidCast,
                       fmt::format("Unable to cast object of type '{}' to type '{}'.", t ? t->FullName() : "null",
                                   wanted ? wanted->FullName() : "null"));
}

void ThrowNotCopyable(const std::type_info& t) {
    throw ReflectError(ReflectError::Kind::InvalidOperation, fmt::format("A {} cannot be copied", t.name()));
}

void ThrowOwnerGone() {
    throw ReflectError(ReflectError::Kind::InvalidOperation, "The collection's owner has been destroyed.");
}

const TypeInfo* RequireType(const TypeInfo* t, const std::type_info& id) {
    if (!t) ThrowUnregistered(id);
    return t;
}

// The name is built from the argument types: A and B give "System.Func`2[A,B]" when returning,
// "System.Action`2[A,B]" when not, and plain "System.Action" with neither. A type already known by
// id is returned early, so addInvoke fills its members only once.
const TypeInfo* DelegateType(const std::type_info& id, bool returns, std::vector<const TypeInfo*> types,
                             const std::function<void(TypeInfo&)>& addInvoke) {
    if (const TypeInfo* known = TypeRegistry::Find(std::type_index(id))) return known;
    std::string name = returns ? "System.Func`" : "System.Action";
    if (returns || !types.empty()) {
        if (!returns) name += "`";
        name += std::to_string(types.size()) + "[";
        for (size_t i = 0; i < types.size(); ++i) name += (i ? "," : "") + types[i]->FullName();
        name += "]";
    }
    TypeInfo& t = TypeRegistry::Register(name, std::type_index(id));
    t.SetKind(TypeKind::Class);
    addInvoke(t);
    return &t;
}

// Enums take their own conversion; everything else, a null wanted type included, goes to
// ChangeType.
Value Coerce(const Value& v, const TypeInfo* wanted) {
    if (wanted && wanted->IsEnum()) return Convert::ToEnum(wanted, v);
    return Convert::ChangeType(v, wanted);
}

}  // namespace detail

}  // namespace engine
