#pragma once
// A dynamically typed value of the type registry: what scripts hold and what the registry's
// invokers take and return. Primitive types are kept exact (an Int32 stays an Int32), texts
// are shared and immutable, structs are boxed and copied where the registry reads them, and
// scene objects are weak handles that read as none once the object is destroyed.
//
// Text is UTF-8; a Char is one 16-bit code unit (UTF-16), which is what a text's indexer and
// length count.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/reflect/KeepAlive.h"
#include "engine/scene/Object.h"

namespace engine {

class TypeInfo;

enum class ValueKind : std::uint8_t {
    None,
    Bool,
    Char,
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    String,
    Enum,
    Struct,  // boxed value type (decimal included)
    Object,  // class instance, collection, callable, array
    Type,    // a type standing for static access to its members
};

class Value {
public:
    Value() = default;

    static Value Bool(bool b) { return Value(ValueKind::Bool, static_cast<std::uint64_t>(b)); }
    static Value Char(char16_t c) { return Value(ValueKind::Char, static_cast<std::uint64_t>(c)); }
    static Value SByte(std::int8_t v) { return Signed(ValueKind::SByte, v); }
    static Value Byte(std::uint8_t v) { return Value(ValueKind::Byte, v); }
    static Value Int16(std::int16_t v) { return Signed(ValueKind::Int16, v); }
    static Value UInt16(std::uint16_t v) { return Value(ValueKind::UInt16, v); }
    static Value Int32(std::int32_t v) { return Signed(ValueKind::Int32, v); }
    static Value UInt32(std::uint32_t v) { return Value(ValueKind::UInt32, v); }
    static Value Int64(std::int64_t v) { return Signed(ValueKind::Int64, v); }
    static Value UInt64(std::uint64_t v) { return Value(ValueKind::UInt64, v); }
    static Value Single(float f) {
        Value r;
        r._kind = ValueKind::Single;
        r._u.f = f;
        return r;
    }
    static Value Double(double d) {
        Value r;
        r._kind = ValueKind::Double;
        r._u.d = d;
        return r;
    }
    static Value String(std::string text);
    static Value Enum(const TypeInfo* type, std::int64_t v);
    // A boxed struct: `ptr` is an instance of `type`'s C++ type that `box` keeps alive.
    static Value Struct(const TypeInfo* type, KeepAlive box, void* ptr);
    // A class instance: `ptr` points at it as `type`'s C++ type; `keep` keeps it alive (its
    // owner, or the object itself). An empty keep makes a plain reference to static storage.
    static Value Object(const TypeInfo* type, void* ptr, KeepAlive keep);
    static Value Object(const TypeInfo* type, void* ptr, std::shared_ptr<void> keep) {
        return Object(type, ptr, KeepAlive::Of(std::move(keep)));
    }
    // A scene object: held weakly through its handle.
    static Value SceneObject(const TypeInfo* type, void* ptr, std::shared_ptr<ObjectHandle> handle);
    // A class instance that lives inside `owner` (a member held by value): kept alive, or held
    // weakly, as the owner is.
    static Value Member(const TypeInfo* type, void* ptr, const Value& owner);
    static Value Type(const TypeInfo* type);
    // An integer of a kind from Char to Int64 whose number fits that kind.
    static Value IntegerFitting(ValueKind kind, std::int64_t v) {
        Value r;
        r._kind = kind;
        r._u.i = v;
        return r;
    }
    // An integer of the given primitive kind (wraps to its width).
    static Value Integer(ValueKind kind, std::int64_t v);

    // None also for a scene object that has been destroyed since.
    ValueKind Kind() const { return (_weak && !Alive()) ? ValueKind::None : _kind; }
    bool IsNone() const { return Kind() == ValueKind::None; }
    bool IsPrimitive() const { return _kind >= ValueKind::Bool && _kind <= ValueKind::Double; }
    bool IsInteger() const { return _kind >= ValueKind::Char && _kind <= ValueKind::UInt64; }
    bool IsReal() const { return _kind == ValueKind::Single || _kind == ValueKind::Double; }
    bool IsWeak() const { return _weak; }
    // The value's type: a primitive's built-in type, a reference's dynamic type; null for none.
    const TypeInfo* Type() const;

    bool AsBool() const { return _u.u != 0; }
    char16_t AsChar() const { return static_cast<char16_t>(_u.u); }
    // The raw integer of an integer kind or an enumeration (unsigned kinds zero-extended).
    std::int64_t RawInt() const { return _u.i; }
    std::uint64_t RawUInt() const { return _u.u; }
    float AsSingle() const { return _u.f; }
    double AsDouble() const { return _u.d; }
    const std::string& AsString() const { return *static_cast<const std::string*>(_u.p); }
    const KeepAlive& Keep() const { return _keep; }
    // The instance of a struct or object, as its type's C++ type.
    void* Ptr() const { return Kind() == ValueKind::None ? nullptr : _u.p; }
    const TypeInfo* AsType() const { return _u.t; }
    // The type an enumeration, struct or object value was made with (none for other kinds).
    const TypeInfo* MadeType() const { return _type; }

    // The number of an integer or a double replaced in place, the kind kept (the number must
    // fit the kind): arithmetic on a script variable without making a new value.
    void SetRawInt(std::int64_t v) { _u.i = v; }
    void SetRawDouble(double d) { _u.d = d; }

    // A struct in a new box of its own; any other value unchanged.
    Value Copy() const;

    // C#'s object.Equals: same type and value for primitives, texts and enumerations, equal
    // contents for structs, identity for objects.
    static bool Equals(const Value& a, const Value& b);
    size_t Hash() const;

private:
    Value(ValueKind k, std::uint64_t u) : _kind(k) { _u.u = u; }
    static Value Signed(ValueKind k, std::int64_t v) {
        Value r;
        r._kind = k;
        r._u.i = v;
        return r;
    }
    using HandleHolder = KeepAlive::Holder<std::shared_ptr<ObjectHandle>>;
    bool Alive() const { return static_cast<const HandleHolder*>(_keep.Get())->item->target != nullptr; }

    ValueKind _kind = ValueKind::None;
    bool _weak = false;
    const TypeInfo* _type = nullptr;  // enumerations, structs, objects
    union {
        std::uint64_t u;
        std::int64_t i;
        float f;
        double d;
        void* p;
        const TypeInfo* t;
    } _u{0};
    KeepAlive _keep;
};

namespace detail {
// The built-in types of the primitive kinds and texts, filled when the registry starts.
inline const TypeInfo* gKindTypes[static_cast<int>(ValueKind::String) + 1] = {};
}  // namespace detail

// Hash and equality by Value::Equals, for dictionaries keyed by values.
struct ValueHash {
    size_t operator()(const Value& v) const { return v.Hash(); }
};
struct ValueEqual {
    bool operator()(const Value& a, const Value& b) const { return Value::Equals(a, b); }
};

}  // namespace engine
