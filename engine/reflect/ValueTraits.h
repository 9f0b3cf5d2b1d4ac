/*
 * Converts C++ values to script values and back by choosing, at compile time, a traits struct for
 * the C++ type. Box makes a value that stands by itself, BoxRef makes one for storage inside an
 * owner, and Unbox turns a value into the C++ type again. Type lookups yield null for an
 * unregistered type, and boxing of classes, enumerations and containers passes that result through
 * RequireType before using it. Pointers, references and shared pointers meet in ObjectValue and
 * ObjectPointer, which handle dynamic types and weak holding. Members that are vectors or maps
 * become views that keep the owner's value beside a raw pointer and check it before touching the
 * container.
 */
#pragma once
// How a C++ type travels as a Value: its registry type, boxing (a copy, or for a member held by
// value a reference that lives as long as its owner) and unboxing. Registration uses these for
// every field, parameter and result; a type without a value form gets no script access.
//
//   primitives           exact primitive values (int stays Int32, float stays Single)
//   std::string          text (std::string_view and const char* as parameters and results)
//   Value                the root object type: anything
//   enumerations         enumeration values of the registered enumeration
//   T*, Ref<T>           objects; scene objects are held weakly and read as none once destroyed;
//                        any other T* is a reference the game keeps alive (records: shared_ptr)
//   std::shared_ptr<T>   objects kept alive by the value
//   std::optional<V>     V, or none
//   std::vector<V>       List<V>: a live view of a member, a new script list for a result
//   std::map, unordered_map   Dictionary<K, V>, the same way
//   std::function        a delegate, called through its Invoke method
//   other classes        by their registered kind: structs are copied, class instances held by
//                        value are referenced inside their owner
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Collections.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Decimal.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"
#include "engine/scene/Object.h"

namespace engine {

// The second parameter exists for the enable_if versions (primitives, enumerations, pointers to
// classes). A type that matches no specialization, such as char or int*, lands in the general
// class version, where Supported comes out false.
template <class V, class = void>
struct ValueTraits;

// The registry type of a C++ type; null for void and for types not registered (yet).
template <class V>
const TypeInfo* TypeOf() {
    using D = std::remove_cvref_t<V>;
    // References and const are already stripped here, so const Foo& and Foo share one set of
    // traits. Void is answered before any traits are named, as it has no value form.
    if constexpr (std::is_void_v<D>) {
        return nullptr;
    } else {
        return ValueTraits<D>::Type();
    }
}

// Hands over the function TypeOf<V> rather than its result, so this code does no lookup itself and
// V need not be registered when the reference is built.
template <class V>
TypeRef RefOf() {
    if constexpr (std::is_void_v<V>) return TypeRef();
    else return TypeRef(&TypeOf<V>);
}

namespace detail {

// The noreturn marks matter: several Unbox functions that return a value end in one of these calls
// with no return statement after it.
[[noreturn]] void ThrowUnregistered(const std::type_info& t);
[[noreturn]] void ThrowWrongValue(const Value& v, const TypeInfo* wanted);
[[noreturn]] void ThrowNotCopyable(const std::type_info& t);
[[noreturn]] void ThrowOwnerGone();
// Callers use the result at once without a null test, for example to ask IsStruct, so a null must
// not come back from here.
const TypeInfo* RequireType(const TypeInfo* t, const std::type_info& id);
// The value as `wanted` (a standard conversion when its kind differs).
Value Coerce(const Value& v, const TypeInfo* wanted);

// The character types other than char16_t are integral to the language, so they are excluded by
// name; otherwise a char would travel as an 8-bit number.
template <class V>
constexpr bool IsPrimitive = std::is_same_v<V, bool> || std::is_same_v<V, char16_t> || std::is_floating_point_v<V> ||
                             (std::is_integral_v<V> && !std::is_same_v<V, char> && !std::is_same_v<V, wchar_t> &&
                              !std::is_same_v<V, char8_t> && !std::is_same_v<V, char32_t>);

// Bool and char16_t are tested first because they are integral too: by size alone bool would
// become Byte and char16_t UInt16. Other integers go by size and sign, so long is Int64 where it
// has 8 bytes and Int32 where it has 4. A long double is narrowed to Double.
template <class V>
constexpr ValueKind PrimitiveKindOf() {
    if constexpr (std::is_same_v<V, bool>) return ValueKind::Bool;
    else if constexpr (std::is_same_v<V, char16_t>) return ValueKind::Char;
    else if constexpr (std::is_same_v<V, float>) return ValueKind::Single;
    else if constexpr (std::is_floating_point_v<V>) return ValueKind::Double;
    else if constexpr (sizeof(V) == 1) return std::is_signed_v<V> ? ValueKind::SByte : ValueKind::Byte;
    else if constexpr (sizeof(V) == 2) return std::is_signed_v<V> ? ValueKind::Int16 : ValueKind::UInt16;
    else if constexpr (sizeof(V) == 4) return std::is_signed_v<V> ? ValueKind::Int32 : ValueKind::UInt32;
    else return std::is_signed_v<V> ? ValueKind::Int64 : ValueKind::UInt64;
}

// An object value for a pointer: its most derived registered type, weakly held when it is a
// scene object.
template <class T>
Value ObjectValue(T* p, KeepAlive keep) {
    // A null pointer becomes none before typeid(*p) below could dereference it.
    if (!p) return Value();
    const TypeInfo* type = TypeOf<T>();
    void* ptr = const_cast<std::remove_const_t<T>*>(p);
    if constexpr (std::is_polymorphic_v<T>) {
        // A Base* that points at a Derived is boxed as Derived if that exact class is registered;
        // otherwise the static type stays, and registered classes between the two are not
        // searched. The pointer must change along with the type: with multiple inheritance the
        // whole object can start at another address than its Base part, and dynamic_cast to void*
        // gives that start.
        if (const TypeInfo* dynamicType = TypeRegistry::Find(std::type_index(typeid(*p)));
            dynamicType && dynamicType != type) {
            type = dynamicType;
            ptr = const_cast<void*>(dynamic_cast<const void*>(p));
        }
    }
    // Checked only after the dynamic lookup, so an unregistered T still works when the object's
    // own class is registered.
    RequireType(type, typeid(T));
    // Scene objects ignore `keep` and go through their handle. When T is not derived from Object
    // but is polymorphic, as an interface is, the dynamic_cast finds out at run time whether the
    // instance is a scene object as well.
    if constexpr (std::is_base_of_v<Object, T>) {
        return Value::SceneObject(type, ptr, static_cast<const Object*>(p)->Handle());
    } else if constexpr (std::is_polymorphic_v<T>) {
        if (auto* o = dynamic_cast<const Object*>(p)) return Value::SceneObject(type, ptr, o->Handle());
    }
    return Value::Object(type, ptr, std::move(keep));
}

// The instance behind a struct or object value as a T; null for none. Throws when the value is
// not a T.
template <class T>
T* ObjectPointer(const Value& v) {
    // A destroyed scene object also counts as none, so callers get null for it instead of an
    // exception.
    if (v.IsNone()) return nullptr;
    const TypeInfo* wanted = TypeOf<T>();
    const TypeInfo* type = v.Type();
    // CastTo may adjust the address for a base class, so the raw pointer must not be cast to T
    // directly. A null result, or a T that is not registered, ends in the throw.
    void* p = (type && wanted) ? type->CastTo(wanted, v.Ptr()) : nullptr;
    if (!p) ThrowWrongValue(v, wanted);
    return static_cast<T*>(p);
}

}  // namespace detail

// Classes, by their registered kind.
template <class V, class>
struct ValueTraits {
    // Says only that V is a class. Whether it is registered is settled at run time, when Box calls
    // RequireType.
    static constexpr bool Supported = std::is_class_v<V>;
    static const TypeInfo* Type() { return TypeRegistry::Find(std::type_index(typeid(V))); }
    static Value Box(const V& v) {
        const TypeInfo* t = detail::RequireType(Type(), typeid(V));
        // Decided at compile time so that registering a class without a copy constructor still
        // compiles; boxing or unboxing it by value then throws.
        if constexpr (std::is_copy_constructible_v<V>) {
            if (t->IsStruct()) {
                // Make fills p with the address of the copy it creates; k owns that copy, so both
                // go into the value together.
                V* p;
                KeepAlive k = KeepAlive::Make<V>(p, v);
                return Value::Struct(t, std::move(k), p);
            }
            return ObjectOwned(t, v);
        } else {
            detail::ThrowNotCopyable(typeid(V));
        }
    }
    static Value BoxRef(V& storage, const Value& owner) {
        const TypeInfo* t = detail::RequireType(Type(), typeid(V));
        // A struct is copied even when it is a member, so changing the boxed struct leaves
        // `storage` as it is until the whole struct is written back.
        if (t->IsStruct()) return Box(storage);
        if constexpr (std::is_polymorphic_v<V>) {
            return detail::ObjectValue<V>(&storage, owner.Keep());
        } else {
            return Value::Member(t, &storage, owner);
        }
    }
    static V* Pointer(const Value& v) { return detail::ObjectPointer<V>(v); }
    static V Unbox(const Value& v) {
        if constexpr (std::is_copy_constructible_v<V>) {
            V* p = Pointer(v);
            // A V held by value has no null form, so none is refused here, whereas the pointer
            // traits return null for it.
            if (!p) detail::ThrowWrongValue(v, Type());
            // Copies only the V part when the value holds an instance of a class derived from V.
            return *p;
        } else {
            detail::ThrowNotCopyable(typeid(V));
        }
    }

private:
    // The value refers to a copy of v, so changes made through it do not reach the original.
    static Value ObjectOwned(const TypeInfo* t, const V& v) {
        if constexpr (std::is_copy_constructible_v<V>) {
            V* p;
            KeepAlive k = KeepAlive::Make<V>(p, v);
            return detail::ObjectValue<V>(p, std::move(k));
        } else {
            (void)t;
            detail::ThrowNotCopyable(typeid(V));
        }
    }
};

// Primitives are copied in both directions, which is why BoxRef ignores its owner: the value holds
// the number itself, not a reference to the field.
template <class V>
struct ValueTraits<V, std::enable_if_t<detail::IsPrimitive<V>>> {
    static constexpr bool Supported = true;
    static constexpr ValueKind Kind = detail::PrimitiveKindOf<V>();
    static const TypeInfo* Type() { return TypeRegistry::Primitive(Kind); }
    // UInt64 has a branch of its own because Integer takes a signed 64-bit number. Narrower kinds
    // fit in that: a uint32 of 4294967295 is passed on as the same positive number.
    static Value Box(V v) {
        if constexpr (Kind == ValueKind::Bool) return Value::Bool(v);
        else if constexpr (Kind == ValueKind::Char) return Value::Char(v);
        else if constexpr (Kind == ValueKind::Single) return Value::Single(v);
        else if constexpr (Kind == ValueKind::Double) return Value::Double(static_cast<double>(v));
        else if constexpr (Kind == ValueKind::UInt64) return Value::UInt64(v);
        else return Value::Integer(Kind, static_cast<std::int64_t>(v));
    }
    static Value BoxRef(V& v, const Value&) { return Box(v); }
    static V Unbox(const Value& v) {
        // Extract reads the union member that belongs to Kind, so a value of another kind must be
        // converted first. An Int32 3 given for a float is coerced to Single 3.0; reading its bits
        // directly would give a tiny meaningless float.
        if (v.Kind() != Kind) return Extract(detail::Coerce(v, Type()));
        return Extract(v);
    }

private:
    // Precondition: v already has this Kind. Signed types read the signed member and unsigned ones
    // the zero-extended one, so the final cast keeps the number.
    static V Extract(const Value& v) {
        if constexpr (Kind == ValueKind::Bool) return v.AsBool();
        else if constexpr (Kind == ValueKind::Char) return v.AsChar();
        else if constexpr (Kind == ValueKind::Single) return v.AsSingle();
        else if constexpr (Kind == ValueKind::Double) return static_cast<V>(v.AsDouble());
        else if constexpr (std::is_signed_v<V>) return static_cast<V>(v.RawInt());
        else return static_cast<V>(v.RawUInt());
    }
};

template <>
struct ValueTraits<std::string> {
    static constexpr bool Supported = true;
    static const TypeInfo* Type() { return TypeRegistry::StringType(); }
    static Value Box(const std::string& s) { return Value::String(s); }
    static Value BoxRef(std::string& s, const Value&) { return Value::String(s); }
    // Accepts more than texts: none becomes an empty string, so the two can't be told apart
    // afterwards, and other kinds are converted to text instead of being refused.
    static std::string Unbox(const Value& v) {
        if (v.Kind() == ValueKind::String) return v.AsString();
        if (v.IsNone()) return std::string();
        return Convert::ToText(v);
    }
};

// Boxing copies the characters, so the viewed text need not outlive the value. Unboxing returns an
// owning string, since a view could point into a value that is gone before the view is used.
template <>
struct ValueTraits<std::string_view> {
    static constexpr bool Supported = true;
    static const TypeInfo* Type() { return TypeRegistry::StringType(); }
    static Value Box(std::string_view s) { return Value::String(std::string(s)); }
    static Value BoxRef(std::string_view& s, const Value&) { return Box(s); }
    // Parameters keep the text in their own holder (see Reflect.h).
    static std::string Unbox(const Value& v) { return ValueTraits<std::string>::Unbox(v); }
};

// There is no Unbox here, as a bare pointer could not keep the text alive; code that reads such a
// parameter has to hold the text elsewhere.
template <>
struct ValueTraits<const char*> {
    static constexpr bool Supported = true;
    static const TypeInfo* Type() { return TypeRegistry::StringType(); }
    // The null test must come first: constructing a std::string from a null pointer is undefined
    // behaviour.
    static Value Box(const char* s) { return s ? Value::String(std::string(s)) : Value(); }
    static Value BoxRef(const char*& s, const Value&) { return Box(s); }
};

// Values pass through with their kind unchanged. A boxed struct is not duplicated here: the result
// points at the same instance, and Value::Copy is what gives it a new box.
template <>
struct ValueTraits<Value> {
    static constexpr bool Supported = true;
    static const TypeInfo* Type() { return TypeRegistry::ObjectType(); }
    static Value Box(const Value& v) { return v; }
    static Value BoxRef(Value& v, const Value&) { return v; }
    static Value Unbox(const Value& v) { return v; }
};

// Decimal has a full specialization because its type comes from DecimalType and, unlike the
// general class version, it accepts values of other kinds by conversion.
template <>
struct ValueTraits<Decimal> {
    static constexpr bool Supported = true;
    static const TypeInfo* Type() { return TypeRegistry::DecimalType(); }
    static Value Box(const Decimal& d) {
        Decimal* p;
        KeepAlive k = KeepAlive::Make<Decimal>(p, d);
        return Value::Struct(Type(), std::move(k), p);
    }
    static Value BoxRef(Decimal& d, const Value&) { return Box(d); }
    // Returns null rather than throwing for anything but a decimal, which lets Unbox fall back to
    // a conversion.
    static Decimal* Pointer(const Value& v) {
        return v.Kind() == ValueKind::Struct && v.Type() == Type() ? static_cast<Decimal*>(v.Ptr()) : nullptr;
    }
    static Decimal Unbox(const Value& v) {
        if (Decimal* d = Pointer(v)) return *d;
        // The coerced value is a temporary that owns the box. The Decimal is copied out before the
        // full expression ends, so don't split this line by keeping just the pointer.
        return *static_cast<Decimal*>(detail::Coerce(v, Type()).Ptr());
    }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool Supported = true;
    static const TypeInfo* Type() { return TypeRegistry::Find(std::type_index(typeid(E))); }
    static Value Box(E e) {
        return Value::Enum(detail::RequireType(Type(), typeid(E)), static_cast<std::int64_t>(e));
    }
    static Value BoxRef(E& e, const Value&) { return Box(e); }
    // Integers are accepted by number: 2 gives the enumerator whose value is 2, and the number
    // need not match a named one. Texts, reals and none are refused, not converted.
    static E Unbox(const Value& v) {
        ValueKind k = v.Kind();
        if (k == ValueKind::Enum || v.IsInteger()) return static_cast<E>(v.RawInt());
        detail::ThrowWrongValue(v, Type());
    }
};

// Limited to pointers to classes, so const char* keeps its own text traits. Const is dropped on
// boxing: a const T* and a T* give the same kind of value.
template <class T>
struct ValueTraits<T*, std::enable_if_t<std::is_class_v<T>>> {
    static constexpr bool Supported = true;
    static const TypeInfo* Type() { return TypeOf<std::remove_const_t<T>>(); }
    // The empty KeepAlive means nothing holds the instance; unless it is a scene object, it must
    // outlive the value.
    static Value Box(T* p) { return detail::ObjectValue<T>(p, KeepAlive()); }
    static Value BoxRef(T*& p, const Value&) { return Box(p); }
    static T* Unbox(const Value& v) { return detail::ObjectPointer<std::remove_const_t<T>>(v); }
};

// The boxed value takes no Ref of its own, only the weak handle of a scene object, so a script
// holding it does not prolong the object's life. None unboxes to a null Ref.
template <class T>
struct ValueTraits<Ref<T>> {
    static constexpr bool Supported = true;
    static const TypeInfo* Type() { return TypeOf<T>(); }
    static Value Box(const Ref<T>& r) { return detail::ObjectValue<T>(r.Get(), KeepAlive()); }
    static Value BoxRef(Ref<T>& r, const Value&) { return Box(r); }
    static Ref<T> Unbox(const Value& v) { return Ref<T>(detail::ObjectPointer<T>(v)); }
};

template <class T>
struct ValueTraits<std::shared_ptr<T>> {
    static constexpr bool Supported = true;
    static const TypeInfo* Type() { return TypeOf<std::remove_const_t<T>>(); }
    static Value Box(const std::shared_ptr<T>& p) {
        // ObjectValue takes the raw pointer for the address and type, and the shared pointer as
        // the keeper. For an empty shared pointer it returns none and the keeper is dropped.
        return detail::ObjectValue<T>(p.get(), KeepAlive::Of(std::const_pointer_cast<std::remove_const_t<T>>(p)));
    }
    static Value BoxRef(std::shared_ptr<T>& p, const Value&) { return Box(p); }
    static std::shared_ptr<T> Unbox(const Value& v) {
        T* p = detail::ObjectPointer<std::remove_const_t<T>>(v);
        if (!p) return nullptr;
        // Uses the aliasing constructor: ownership is shared with what the value holds, while the
        // pointer is p, which may be a base part of it. Building a shared_ptr from p alone would
        // create a second owner and delete the instance twice.
        return std::shared_ptr<T>(v.Keep().Shared(), p);
    }
};

// The registry sees the type of V itself, so an optional<int> is typed Int32 and emptiness shows
// only as a none value.
template <class V>
struct ValueTraits<std::optional<V>> {
    static constexpr bool Supported = ValueTraits<V>::Supported;
    static const TypeInfo* Type() { return TypeOf<V>(); }
    static Value Box(const std::optional<V>& o) { return o ? ValueTraits<V>::Box(*o) : Value(); }
    static Value BoxRef(std::optional<V>& o, const Value&) { return Box(o); }
    static std::optional<V> Unbox(const Value& v) {
        // Tested before V's own Unbox, which may throw on none or, for a string, turn it into an
        // empty text, losing the difference between absent and empty.
        if (v.IsNone()) return std::nullopt;
        return ValueTraits<V>::Unbox(v);
    }
};

namespace detail {
// The registry type of a host delegate: System.Action`n / System.Func`n over its parameter (and
// result) types, with one method, Invoke. Made when first asked for.
const TypeInfo* DelegateType(const std::type_info& id, bool returns, std::vector<const TypeInfo*> types,
                             const std::function<void(TypeInfo&)>& addInvoke);
}  // namespace detail

// A host delegate (a std::function member): called through its Invoke method.
template <class R, class... A>
struct ValueTraits<std::function<R(A...)>> {
    using F = std::function<R(A...)>;
    static constexpr bool Supported =
        (std::is_void_v<R> || ValueTraits<std::remove_cvref_t<R>>::Supported) && (ValueTraits<std::remove_cvref_t<A>>::Supported && ...);
    // Only a successful result is cached. If a parameter or result type is not registered yet,
    // null is returned and the next call tries again. The order of `types` matters: parameters
    // first, then the result, if there is one.
    static const TypeInfo* Type() {
        static const TypeInfo* type = nullptr;
        if (type) return type;
        std::vector<const TypeInfo*> types{TypeOf<A>()...};
        if constexpr (!std::is_void_v<R>) types.push_back(TypeOf<R>());
        for (const TypeInfo* t : types)
            if (!t) return nullptr;
        type = detail::DelegateType(typeid(F), !std::is_void_v<R>, types, [](TypeInfo& t) { AddInvoke(t); });
        return type;
    }
    static Value Box(const F& f) {
        // An empty function becomes none, so a script sees no delegate at all instead of one whose
        // Invoke would throw.
        if (!f) return Value();
        F* p;
        KeepAlive k = KeepAlive::Make<F>(p, f);
        return Value::Object(detail::RequireType(Type(), typeid(F)), p, std::move(k));
    }
    static Value BoxRef(F& f, const Value&) { return Box(f); }
    // Demands the exact delegate type, because the stored pointer is void and the cast to F* is
    // right only for values made by Box with the same signature.
    static F* Pointer(const Value& v) {
        if (v.Kind() != ValueKind::Object || v.Type() != Type()) return nullptr;
        return static_cast<F*>(v.Ptr());
    }
    static F Unbox(const Value& v) {
        if (v.IsNone()) return F();
        if (F* f = Pointer(v)) return *f;
        detail::ThrowWrongValue(v, Type());
    }

private:
    static void AddInvoke(TypeInfo& t);
};

// A game list seen from scripts; writes go to the game's vector.
template <class V>
class VectorView final : public IList {
public:
    // The vector is borrowed, not copied. The owner value is stored so that it keeps the
    // surrounding object alive or, if held weakly, can tell when that object is destroyed.
    VectorView(std::vector<V>* v, Value owner) : _v(v), _owner(std::move(owner)) {}
    int Count() const override { return static_cast<int>(Live().size()); }
    Value Get(int i) const override {
        CheckIndex(i, Count());
        // A vector<bool> returns a proxy object instead of a bool reference, so the element is
        // turned into a plain bool first.
        if constexpr (std::is_same_v<V, bool>) return ValueTraits<bool>::Box(static_cast<bool>(Live()[static_cast<size_t>(i)]));
        else return ValueTraits<V>::Box(Live()[static_cast<size_t>(i)]);
    }
    void Set(int i, const Value& v) override {
        CheckIndex(i, Count());
        // The right side is evaluated first, so if v can't be unboxed the element keeps its old
        // value.
        Live()[static_cast<size_t>(i)] = ValueTraits<V>::Unbox(v);
    }
    void Insert(int i, const Value& v) override {
        // Inserting at Count is allowed and appends, though it is no valid element index;
        // CheckIndex is called just to report a bad position. With 3 items, 0 to 3 are accepted,
        // while -1 and 4 are not.
        if (i < 0 || i > Count()) CheckIndex(i, Count());
        // Charged ahead of the insertion, so if the charge throws, the vector is unchanged.
        AllocationBudget::Charge(sizeof(V));
        Live().insert(Live().begin() + i, ValueTraits<V>::Unbox(v));
    }
    void RemoveAt(int i) override {
        CheckIndex(i, Count());
        Live().erase(Live().begin() + i);
    }
    void Clear() override { Live().clear(); }
    // BoxRef creates a new view per call, so the vector's address, not the view's, tells whether
    // two views show the same list.
    const void* Identity() const override { return _v; }
    std::vector<V>* Target() const { return &Live(); }

private:
    std::vector<V>& Live() const {
        // Must run before _v is dereferenced, as the vector dies with its owner. Both tests are
        // needed: IsNone alone would also reject an owner that was none from the start, while
        // IsWeak alone would reject living scene objects.
        if (_owner.IsWeak() && _owner.IsNone()) detail::ThrowOwnerGone();
        return *_v;
    }
    std::vector<V>* _v;
    Value _owner;
};

template <class V>
struct ValueTraits<std::vector<V>> {
    static constexpr bool Supported = ValueTraits<V>::Supported;
    static const TypeInfo* Type() {
        const TypeInfo* e = TypeOf<V>();
        return e ? TypeRegistry::MakeGeneric(TypeRegistry::ListDefinition(), std::span<const TypeInfo* const>(&e, 1))
                 : nullptr;
    }
    // Builds a separate script list item by item; later changes to it do not reach the game's
    // vector, unlike changes through BoxRef.
    static Value Box(const std::vector<V>& v) {
        Value list = Collections::NewList(detail::RequireType(Type(), typeid(std::vector<V>)));
        IList* l = Collections::AsList(list);
        for (const auto& item : v) l->Add(ValueTraits<V>::Box(item));
        return list;
    }
    static Value BoxRef(std::vector<V>& v, const Value& owner) {
        VectorView<V>* view;
        KeepAlive k = KeepAlive::Make<VectorView<V>>(view, &v, owner);
        // A void* carries no type, so the view is converted to the IList interface before it is
        // stored, not to its own class.
        return Value::Object(detail::RequireType(Type(), typeid(std::vector<V>)), static_cast<IList*>(view), std::move(k));
    }
    // Gives the game's vector only for a view over the same element type. Script lists and values
    // that are not lists give null, which sends Unbox to the slower route.
    static std::vector<V>* Pointer(const Value& v) {
        if (auto* view = dynamic_cast<VectorView<V>*>(Collections::AsList(v))) return view->Target();
        return nullptr;
    }
    // A view is copied whole, none gives an empty vector, and another list is converted item by
    // item with V's own rules. A List<int> holding 1 and 2 therefore fills a vector<float> with
    // 1.0 and 2.0.
    static std::vector<V> Unbox(const Value& v) {
        if (auto* p = Pointer(v)) return *p;
        std::vector<V> out;
        if (v.IsNone()) return out;
        IList* l = Collections::AsList(v);
        if (!l) detail::ThrowWrongValue(v, Type());
        for (int i = 0; i < l->Count(); ++i) out.push_back(ValueTraits<V>::Unbox(l->Get(i)));
        return out;
    }
};

// A game map seen from scripts; writes go to the game's map.
template <class M>
class MapView final : public IDictionary {
public:
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    MapView(M* m, Value owner) : _m(m), _owner(std::move(owner)) {}
    int Count() const override { return static_cast<int>(Live().size()); }
    bool TryGet(const Value& key, Value& out) const override {
        auto it = Live().find(ValueTraits<K>::Unbox(key));
        // A missing key leaves `out` untouched and does not add an entry, as operator[] would.
        if (it == Live().end()) return false;
        out = ValueTraits<V>::Box(it->second);
        return true;
    }
    void Set(const Value& key, const Value& value) override {
        AllocationBudget::Charge(sizeof(K) + sizeof(V));
        // The value is unboxed before operator[] runs, so a value that can't be converted leaves
        // no default entry behind for a new key.
        Live()[ValueTraits<K>::Unbox(key)] = ValueTraits<V>::Unbox(value);
    }
    bool Remove(const Value& key) override { return Live().erase(ValueTraits<K>::Unbox(key)) > 0; }
    void Clear() override { Live().clear(); }
    // Stops as soon as `visit` returns false. The visitor must not remove the current entry or
    // otherwise invalidate the iterator, because the loop runs directly over the game's map.
    void ForEach(const std::function<bool(const Value&, const Value&)>& visit) const override {
        for (const auto& [k, v] : Live())
            if (!visit(ValueTraits<K>::Box(k), ValueTraits<V>::Box(v))) return;
    }
    const void* Identity() const override { return _m; }
    M* Target() const { return &Live(); }

private:
    M& Live() const {
        // The same owner test as in the list view; the methods reach the map through here so that
        // a pointer into a destroyed scene object is not followed.
        if (_owner.IsWeak() && _owner.IsNone()) detail::ThrowOwnerGone();
        return *_m;
    }
    M* _m;
    Value _owner;
};

// Shared by ordered and unordered maps, since it needs just the key and mapped types, iteration
// and operator[]. Entries are boxed in the container's own iteration order.
template <class M>
struct MapTraits {
    using K = typename M::key_type;
    using V = typename M::mapped_type;
    static constexpr bool Supported = ValueTraits<K>::Supported && ValueTraits<V>::Supported;
    static const TypeInfo* Type() {
        const TypeInfo* args[2] = {TypeOf<K>(), TypeOf<V>()};
        // Null when either type is still unregistered; the generic type must not be made from a
        // null argument.
        if (!args[0] || !args[1]) return nullptr;
        return TypeRegistry::MakeGeneric(TypeRegistry::DictionaryDefinition(), args);
    }
    static Value Box(const M& m) {
        Value d = Collections::NewDictionary(detail::RequireType(Type(), typeid(M)));
        IDictionary* dict = Collections::AsDictionary(d);
        for (const auto& [k, v] : m) dict->Set(ValueTraits<K>::Box(k), ValueTraits<V>::Box(v));
        return d;
    }
    static Value BoxRef(M& m, const Value& owner) {
        MapView<M>* view;
        KeepAlive k = KeepAlive::Make<MapView<M>>(view, &m, owner);
        return Value::Object(detail::RequireType(Type(), typeid(M)), static_cast<IDictionary*>(view), std::move(k));
    }
    static M* Pointer(const Value& v) {
        if (auto* view = dynamic_cast<MapView<M>*>(Collections::AsDictionary(v))) return view->Target();
        return nullptr;
    }
    static M Unbox(const Value& v) {
        if (auto* p = Pointer(v)) return *p;
        M out;
        if (v.IsNone()) return out;
        IDictionary* d = Collections::AsDictionary(v);
        if (!d) detail::ThrowWrongValue(v, Type());
        d->ForEach([&out](const Value& k, const Value& val) {
            // Distinct script keys can unbox to one K, for example Int32 1 and Int64 1 for an int
            // key; the entry visited last then wins.
            out[ValueTraits<K>::Unbox(k)] = ValueTraits<V>::Unbox(val);
            // Returning true keeps ForEach going to the last entry.
            return true;
        });
        return out;
    }
};

// The comparator, hash and allocator are template parameters here so that maps with custom ones
// match too.
template <class K, class V, class C, class A>
struct ValueTraits<std::map<K, V, C, A>> : MapTraits<std::map<K, V, C, A>> {};
template <class K, class V, class H, class E, class A>
struct ValueTraits<std::unordered_map<K, V, H, E, A>> : MapTraits<std::unordered_map<K, V, H, E, A>> {};

// Describes the call to the registry and builds the invoker. The lambda captures nothing: the
// function to call arrives as `obj`, so one method serves all delegates of this signature.
template <class R, class... A>
void ValueTraits<std::function<R(A...)>>::AddInvoke(TypeInfo& t) {
    auto m = std::make_shared<MethodInfo>();
    m->name = "Invoke";
    m->owner = &t;
    m->returnType = RefOf<R>();
    // The fold runs left to right, so the parameters are named arg0, arg1 and so on in declaration
    // order.
    int i = 0;
    ((m->params.push_back(ParamInfo{"arg" + std::to_string(i++), RefOf<A>(), false, Value()})), ...);
    m->signature = "Invoke";
    m->invoke = [](void* obj, const Value&, std::span<Value> args) -> Value {
        // Needed before indexing, because reading past the end of a span is undefined. Surplus
        // arguments are ignored: with two parameters and three arguments, the first two are used.
        if (args.size() < sizeof...(A)) throw ReflectError(ReflectError::Kind::Argument, "Parameter count mismatch.");
        F& f = *static_cast<F*>(obj);
        // The index sequence pairs each parameter type with its argument: for (int, float),
        // args[0] is unboxed as int and args[1] as float. C++ leaves the order of these
        // conversions open, so they must not depend on one another.
        return [&]<size_t... I>(std::index_sequence<I...>) -> Value {
            if constexpr (std::is_void_v<R>) {
                f(ValueTraits<std::remove_cvref_t<A>>::Unbox(args[I])...);
                return Value();
            } else {
                return ValueTraits<std::remove_cvref_t<R>>::Box(f(ValueTraits<std::remove_cvref_t<A>>::Unbox(args[I])...));
            }
        }(std::index_sequence_for<A...>{});
    };
    t.AddMethod(std::move(m));
}

}  // namespace engine
