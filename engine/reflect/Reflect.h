/*
 * Builds the registry's description of a C++ type from member pointers and callables, wrapping
 * them in type-erased closures kept in FieldInfo, MethodInfo and IndexerInfo. The detail templates
 * take a signature apart and FillParams records its parameters. When a script calls, CallWith
 * converts the values through Arg holders, runs the C++ function and boxes what it returns. Scene
 * data goes another way, through FieldCodec in a field's read, write and decode closures. Reflect
 * holds a reference to the TypeInfo and its closures never capture the Reflect object, so a
 * temporary is enough for registration.
 */
#pragma once
// Registration of a game type, a few lines beside it:
//   Reflect<Barn>("Barn").Base<engine::Behaviour>()
//       .Field("Capacity", &Barn::Capacity, SceneData | Scripts)
//       .Method("AddToBarn", &Barn::AddToBarn, {"crop", {"amount", 1}});
// called from one explicit registration function per library. Fields and properties are scene
// data unless flagged otherwise; methods, constructors and indexers are for scripts. Overloaded
// C++ methods are told apart with Overload<Signature>(&T::Method).
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueTraits.h"

namespace engine {

// A parameter's name and, optionally, its default value: "count" or {"count", 1}.
struct Param {
    std::string name;
    bool hasDefault = false;
    Value defaultValue;

    Param(const char* n) : name(n) {}
    Param(std::string n) : name(std::move(n)) {}
    template <typename D>
    Param(const char* n, D&& d) : name(n), hasDefault(true), defaultValue(DefaultOf(std::forward<D>(d))) {}

private:
    // Boxes a default once, at registration. The type is decayed first, so a literal such as "abc"
    // arrives as const char* and becomes a string value, while nullptr becomes an empty Value.
    template <typename D>
    static Value DefaultOf(D&& d) {
        using V = std::decay_t<D>;
        if constexpr (std::is_same_v<V, std::nullptr_t>) return Value();
        else if constexpr (std::is_same_v<V, Value>) return d;
        else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) return Value::String(d);
        else return ValueTraits<V>::Box(d);
    }
};

// Picks one overload of an overloaded member: Overload<int(int)>(&T::Add).
template <typename Sig, typename C>
constexpr auto Overload(Sig C::*member) {
    // Sig is a whole function type, const included, so Overload<float() const> selects the const
    // member; C is deduced from the address.
    return member;
}
// ... and one overload of an overloaded function or static member: Overload<float(float)>(&Mathf::Abs).
template <typename Sig>
constexpr Sig* Overload(Sig* fn) {
    return fn;
}

namespace detail {

// Takes a function pointer type apart into result, class and parameters. The primary template has
// no body, so a type without a specialisation fails to compile. The const and noexcept forms
// inherit from the plain one, which makes them look alike to the rest of the code.
template <typename F>
struct FnTraits;
template <typename R, typename C, typename... A>
struct FnTraits<R (C::*)(A...)> {
    using Ret = R;
    using Class = C;
    using Args = std::tuple<A...>;
    static constexpr bool IsMember = true;
};
template <typename R, typename C, typename... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};
template <typename R, typename... A>
struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using Class = void;
    using Args = std::tuple<A...>;
    static constexpr bool IsMember = false;
};
template <typename R, typename... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
// A lambda or other function object: the signature of its call operator, as a free function.
template <typename F>
struct LambdaTraits;
// Drops the closure's class, so a lambda counts as a free function and Method registers it as
// static.
template <typename R, typename C, typename... A>
struct LambdaTraits<R (C::*)(A...) const> : FnTraits<R (*)(A...)> {};
template <typename R, typename C, typename... A>
struct LambdaTraits<R (C::*)(A...)> : FnTraits<R (*)(A...)> {};
// Needs one call operator whose address can be taken, so a generic lambda (with auto parameters)
// cannot be registered.
template <typename F>
struct CallableTraits : LambdaTraits<decltype(&F::operator())> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> : FnTraits<R (*)(A...)> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

// Void counts as having a value form, which lets methods without a result pass the checks; it is
// tested first so that ValueTraits is not asked about void.
template <typename V>
constexpr bool ValueFormOf() {
    if constexpr (std::is_void_v<V>) return true;
    else return ValueTraits<std::remove_cvref_t<V>>::Supported;
}
template <typename V>
constexpr bool HasValueForm = ValueFormOf<V>();

// Plain values that can be read once and given to many objects.
template <typename V>
constexpr bool DecodesOnce = IsPlainValue<V>() && std::is_default_constructible_v<V> && std::is_copy_assignable_v<V>;

// A member's value read once, assigned to each object.
template <typename T, typename V>
struct MemberValue final : FieldValue {
    explicit MemberValue(V T::*m) : member(m) {}
    // The object comes as an untyped pointer and must point at the T itself, not at one of its
    // bases, because the cast adjusts nothing.
    void AssignTo(void* obj) const override { static_cast<T*>(obj)->*member = value; }
    V T::*member;
    V value{};
};

// A property's value read once, given to each object's setter as a value read for it would be.
template <typename T, typename V, typename S>
struct SetterValue final : FieldValue {
    explicit SetterValue(S s) : setter(s) {}
    void AssignTo(void* obj) const override {
        T* o = static_cast<T*>(obj);
        // The value is shared by the objects it is given to. A setter that can take it as const
        // gets it directly; one that takes a non-const reference gets a fresh copy, so its changes
        // cannot reach the next object.
        if constexpr (std::is_invocable_v<S, T&, const V&>) {
            (o->*setter)(value);
        } else {
            V v = value;
            (o->*setter)(v);
        }
    }
    S setter;
    V value{};
};

// The value type of a data member pointer.
template <typename M>
struct MemberOf;
template <typename V, typename C>
struct MemberOf<V C::*> {
    using Type = V;
    using Class = C;
};

// Holds one argument converted to a parameter's C++ type for the length of a call.
template <typename P>
class Arg {
    using V = std::remove_cvref_t<P>;
    // A string_view owns no text, so the argument is kept as a std::string until the call is over.
    static constexpr bool IsText = std::is_same_v<V, std::string_view>;
    // Types that cannot be copied are reached by address in the script's value, and Store falls
    // back to a placeholder char for them.
    static constexpr bool CanCopy = std::is_copy_constructible_v<V> && !std::is_abstract_v<V>;
    // A parameter through which the function may change the caller's object.
    static constexpr bool MutableRef = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;
    using Store = std::conditional_t<IsText, std::string, std::conditional_t<CanCopy, V, char>>;

public:
    // Chooses between pointing at the object inside the value and keeping a converted copy. The
    // value must outlive this holder, because _p may point into what it holds.
    explicit Arg(Value& v) {
        if constexpr (IsText) {
            _tmp.emplace(ValueTraits<std::string>::Unbox(v));
        } else if constexpr (requires(Value& x) { ValueTraits<V>::Pointer(x); }) {
            // A reference parameter binds to the script's own object, so no copy is made and
            // changes made through a T& are seen by the script.
            if constexpr (std::is_lvalue_reference_v<P> || !CanCopy) {
                _p = ValueTraits<V>::Pointer(v);
                if (!_p) {
                    // The value does not hold a V directly. A const reference can still bind to a
                    // converted copy, but for a T& the changes would be lost with the copy, so
                    // that case is an error.
                    if constexpr (CanCopy && !MutableRef) {
                        _tmp.emplace(ValueTraits<V>::Unbox(v));
                        _p = &*_tmp;
                    } else {
                        ThrowWrongValue(v, TypeOf<V>());
                    }
                }
            } else {
                _tmp.emplace(ValueTraits<V>::Unbox(v));
                _p = &*_tmp;
            }
        } else {
            _tmp.emplace(ValueTraits<V>::Unbox(v));
            _p = &*_tmp;
        }
    }
    // For text the view refers to _tmp, so it is valid as long as this holder lives. A by-value
    // parameter gets its own copy of what _p points at.
    P Get() {
        if constexpr (IsText) return std::string_view(*_tmp);
        else return static_cast<P>(*_p);
    }

private:
    std::optional<Store> _tmp;
    // May point into this holder's own _tmp, so an Arg must stay where it was built; a copied or
    // moved one would still point into the old holder.
    std::conditional_t<IsText, char, V>* _p = nullptr;
};

// R has to be passed explicitly, as it tells a returned reference from a returned value. An lvalue
// reference goes to BoxRef together with self, where the type's traits offer it; anything else
// goes to Box. BoxRef takes a non-const reference, hence the const_cast.
template <typename R>
Value BoxResult(R&& r, const Value& self) {
    using D = std::remove_cvref_t<R>;
    if constexpr (std::is_lvalue_reference_v<R> && requires(D& d) { ValueTraits<D>::BoxRef(d, self); })
        return ValueTraits<D>::BoxRef(const_cast<D&>(r), self);
    else
        return ValueTraits<D>::Box(r);
}

// Calls f with the arguments converted to A..., boxing what it returns.
template <typename R, typename... A, typename F>
Value CallWith(F&& f, const Value& self, std::span<Value> args, std::tuple<A...>*) {
    // Indexing a span is unchecked, so too few arguments must be stopped here. Arguments beyond
    // the parameter count are not looked at.
    if (args.size() < sizeof...(A)) throw ReflectError(ReflectError::Kind::Argument, "Parameter count mismatch.");
    return [&]<size_t... I>(std::index_sequence<I...>) -> Value {
        // The holders are built in place and live until the result has been boxed. A function that
        // returns a reference or a view into one of its arguments therefore still has its target
        // when the result is read.
        std::tuple<Arg<A>...> holders{args[I]...};
        if constexpr (std::is_void_v<R>) {
            f(std::get<I>(holders).Get()...);
            return Value();
        } else if constexpr (std::is_reference_v<R>) {
            // A named reference is an lvalue, so the cast back to R restores an rvalue reference
            // before boxing.
            R r = f(std::get<I>(holders).Get()...);
            return BoxResult<R>(static_cast<R>(r), self);
        } else {
            return BoxResult<R>(f(std::get<I>(holders).Get()...), self);
        }
    }(std::index_sequence_for<A...>{});
}

// Adds one ParamInfo per C++ parameter and appends the parameter types to the signature. The tuple
// pointer just carries the types and is null at the call sites. For parameters (int, float) and
// the single name "n", the result is "n" and "arg1"; names beyond the parameter count are ignored.
template <typename... A>
void FillParams(MethodInfo& m, std::initializer_list<Param> given, std::tuple<A...>*) {
    std::vector<Param> names(given);
    size_t i = 0;
    // The comma fold below runs from left to right, which keeps i in step with the parameter's
    // position. With no parameters the lambda goes unused.
    [[maybe_unused]] auto add = [&](TypeRef type, const char* typeName) {
        ParamInfo p;
        p.type = type;
        if (i < names.size()) {
            p.name = names[i].name;
            p.hasDefault = names[i].hasDefault;
            p.defaultValue = names[i].defaultValue;
        } else {
            p.name = "arg" + std::to_string(i);
        }
        m.params.push_back(std::move(p));
        // typeid ignores references and top-level const, so overloads that differ only in V&
        // against const V& get the same signature text.
        m.signature += typeName;
        m.signature += ',';
        ++i;
    };
    (add(RefOf<A>(), typeid(A).name()), ...);
}

// A fold over no types is true, so a function without parameters passes.
template <typename... A>
constexpr bool AllHaveValueForm(std::tuple<A...>*) {
    return (HasValueForm<A> && ...);
}

}  // namespace detail

template <typename T>
class Reflect {
public:
    // Derives from T's C++ traits what can be known without being told: the kind, the factory, the
    // copy operations and whether it is a scene object. An operation that T does not support is
    // left out instead of failing to compile.
    explicit Reflect(std::string fullName) : _info(TypeRegistry::Register(std::move(fullName), typeid(T))) {
        if constexpr (std::is_enum_v<T>) {
            _info.SetKind(TypeKind::Enum);
            _info.SetPrimitive(detail::PrimitiveKindOf<std::underlying_type_t<T>>());
        } else if constexpr (std::is_abstract_v<T>) {
            _info.SetKind(TypeKind::Class);
        }
        // Enums are excluded by name because they would pass the default-constructible test.
        // Creating and deleting are set as a pair, so both work on the same T.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> && !std::is_enum_v<T>)
            _info.SetFactory([]() -> void* { return new T(); }, [](void* p) { delete static_cast<T*>(p); });
        if constexpr (std::is_class_v<T> && std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T> &&
                      !std::is_abstract_v<T>) {
            // Stays null for a type without a default constructor, which can then be boxed by
            // copying but not made empty.
            TypeInfo::Box (*make)() = nullptr;
            if constexpr (std::is_default_constructible_v<T>)
                make = []() -> TypeInfo::Box {
                    T* p;
                    KeepAlive k = KeepAlive::Make<T>(p);
                    return {std::move(k), p};
                };
            // Stays null when T has no operator== that gives something convertible to bool.
            bool (*equal)(const void*, const void*) = nullptr;
            if constexpr (requires(const T& a) { { a == a } -> std::convertible_to<bool>; })
                equal = [](const void* a, const void* b) { return *static_cast<const T*>(a) == *static_cast<const T*>(b); };
            _info.SetBoxOps(
                make,
                [](const void* src) -> TypeInfo::Box {
                    T* p;
                    // The copy lives inside the holder that k counts, so p is valid for as long as
                    // that count is held.
                    KeepAlive k = KeepAlive::Make<T>(p, *static_cast<const T*>(src));
                    return {std::move(k), p};
                },
                [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); }, equal);
        }
        if constexpr (std::is_base_of_v<Object, T>) _info.SetSceneObject(true);
    }

    template <typename B>
    Reflect& Base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo* base = TypeRegistry::Of<B>();
        // The cast goes through T* because a base may lie at an offset inside the object. If T
        // derives from A and then B and A takes 8 bytes, B can start at byte 8; casting the void*
        // straight to B* would point at A instead.
        _info.SetBase(base, [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }

    // An interface the type implements (a base that is not its registered base class).
    template <typename I>
    Reflect& Interface() {
        static_assert(std::is_base_of_v<I, T>);
        _info.AddInterface(TypeOf<I>(), [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); });
        return *this;
    }

    // Values of this type are structs: copied on assignment and wherever they are read.
    Reflect& ValueType() {
        // Structs have to be copied when read and made without arguments, so both must compile for
        // T.
        static_assert(std::is_copy_constructible_v<T> && std::is_default_constructible_v<T>);
        _info.SetKind(TypeKind::Struct);
        return *this;
    }

    // Registers a data member for scene data and, where its type has a value form, for scripts.
    // The member may be declared in a base of T, since a pointer to a base's member converts to
    // one of T.
    template <typename M>
    Reflect& Field(std::string name, M member, unsigned flags = DefaultFlags) {
        using V = typename detail::MemberOf<M>::Type;
        static_assert(std::is_base_of_v<typename detail::MemberOf<M>::Class, T>);
        FieldInfo f = NewField<V>(std::move(name), flags);
        // Reads straight into the live member, so what a codec changed before it failed stays
        // changed. A record codec may fill some fields and still return false, and a list codec
        // returns true even when one of its elements failed.
        f.read = [member](void* obj, const Json& j, LoadContext& ctx) {
            return FieldCodec<V>::Read(static_cast<T*>(obj)->*member, j, ctx);
        };
        f.write = [member](const void* obj) { return FieldCodec<V>::Write(static_cast<const T*>(obj)->*member); };
        // Decoding once is for codecs that declare PlainValue. Codecs built on RecordFieldCodec do
        // not, so records are read into each object and their missing keys keep that object's
        // values.
        if constexpr (detail::DecodesOnce<V>)
            f.decode = [member](const Json& j, LoadContext& ctx) -> std::unique_ptr<const FieldValue> {
                auto v = std::make_unique<detail::MemberValue<T, V>>(member);
                // Null tells the caller that there is nothing to assign; the codec has had the
                // LoadContext to report to.
                if (!FieldCodec<V>::Read(v->value, j, ctx)) return nullptr;
                return v;
            };
        AddScriptAccess(f, member);
        _info.AddField(std::move(f));
        return *this;
    }

    // A member only scripts (and the debug panel) see; it needs no JSON form.
    template <typename M>
    Reflect& ScriptField(std::string name, M member, unsigned flags = Scripts) {
        using V = typename detail::MemberOf<M>::Type;
        // No read, write or decode closure is set, which is why V needs no codec.
        FieldInfo f = NewField<V>(std::move(name), flags);
        AddScriptAccess(f, member);
        _info.AddField(std::move(f));
        return *this;
    }

    // A property: read through a getter and written through a setter (which may act).
    template <typename G, typename S>
        requires std::is_member_function_pointer_v<S>
    Reflect& Property(std::string name, G getter, S setter, unsigned flags = DefaultFlags) {
        using Plain = std::remove_cvref_t<typename detail::FnTraits<G>::Ret>;
        FieldInfo f = PropertyInfo(std::move(name), getter, setter, flags);
        f.read = [setter](void* obj, const Json& j, LoadContext& ctx) {
            // Starts from a fresh value, not from the getter, so keys missing from a record take
            // the record type's defaults and not the object's present values.
            Plain v{};
            // On failure the setter is not called, so the object keeps its state.
            if (!FieldCodec<Plain>::Read(v, j, ctx)) return false;
            (static_cast<T*>(obj)->*setter)(v);
            return true;
        };
        f.write = [getter](const void* obj) {
            // The getter may be a non-const member function, while writing hands over a const
            // object, so the const is cast away for the call.
            return FieldCodec<Plain>::Write((const_cast<T*>(static_cast<const T*>(obj))->*getter)());
        };
        if constexpr (detail::DecodesOnce<Plain>)
            f.decode = [setter](const Json& j, LoadContext& ctx) -> std::unique_ptr<const FieldValue> {
                auto v = std::make_unique<detail::SetterValue<T, Plain, S>>(setter);
                if (!FieldCodec<Plain>::Read(v->value, j, ctx)) return nullptr;
                return v;
            };
        _info.AddField(std::move(f));
        return *this;
    }

    // A property only scripts (and the debug panel) see; it needs no JSON form.
    template <typename G, typename S>
        requires std::is_member_function_pointer_v<S>
    Reflect& ScriptProperty(std::string name, G getter, S setter, unsigned flags = Scripts) {
        _info.AddField(PropertyInfo(std::move(name), getter, setter, flags));
        return *this;
    }

    // What a getter-setter property offers scripts and the debug panel.
    template <typename G, typename S>
    FieldInfo PropertyInfo(std::string name, G getter, S setter, unsigned flags) {
        using SetArg = std::tuple_element_t<0, typename detail::FnTraits<S>::Args>;
        FieldInfo f = ReadablePropertyInfo(std::move(name), getter, flags);
        // If the setter's parameter has no value form, set stays empty and the property can still
        // be read.
        if constexpr (detail::HasValueForm<SetArg>)
            f.set = [setter](void* obj, const Value& v) {
                // Arg needs a Value it may change and may point into it, so the copy is declared
                // before the holder and outlives it.
                Value copy = v;
                detail::Arg<SetArg> a(copy);
                (static_cast<T*>(obj)->*setter)(a.Get());
            };
        return f;
    }

    // A read-only property (for scripts and the debug panel; scene data has no use for it).
    template <typename G>
    Reflect& Property(std::string name, G getter, unsigned flags = Scripts) {
        FieldInfo f = ReadablePropertyInfo(std::move(name), getter, flags);
        // The name is copied into the closure because f is moved into the registry right after.
        // Scene data that names this property gets a problem report and a false result.
        f.read = [n = f.name](void*, const Json&, LoadContext& ctx) {
            ctx.Problem("'" + n + "' is read-only");
            return false;
        };
        _info.AddField(std::move(f));
        return *this;
    }

    // Exposes a variable by address, so the storage must live as long as the registry can be asked
    // for it.
    template <typename V>
    Reflect& StaticField(std::string name, V* storage, unsigned flags = Scripts) {
        FieldInfo f = NewField<V>(std::move(name), flags);
        f.isStatic = true;
        f.valueType = RefOf<V>();
        using Plain = std::remove_cv_t<V>;
        // There is no instance behind a static, so BoxRef gets an empty Value in place of the
        // owner.
        f.get = [storage](void*, const Value&) { return ValueTraits<Plain>::BoxRef(const_cast<Plain&>(*storage), Value()); };
        if constexpr (!std::is_const_v<V> && std::is_copy_assignable_v<V>)
            f.set = [storage](void*, const Value& v) { *storage = ValueTraits<Plain>::Unbox(v); };
        _info.AddField(std::move(f));
        return *this;
    }

    // A static property from a getter and an optional setter (functions or lambdas).
    template <typename G, typename S = std::nullptr_t>
    Reflect& StaticProperty(std::string name, G getter, S setter = nullptr, unsigned flags = Scripts) {
        using Plain = std::remove_cvref_t<typename detail::CallableTraits<G>::Ret>;
        FieldInfo f = NewField<Plain>(std::move(name), flags);
        f.isStatic = true;
        f.isProperty = true;
        f.valueType = RefOf<Plain>();
        // The getter runs at each read. Its exact return type decides the boxing: a getter that
        // returns a reference goes to BoxRef where available, and one that returns by value goes
        // to Box.
        f.get = [getter](void*, const Value&) { return detail::BoxResult<decltype(getter())>(getter(), Value()); };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using SetArg = std::tuple_element_t<0, typename detail::CallableTraits<S>::Args>;
            f.set = [setter](void*, const Value& v) {
                Value copy = v;
                detail::Arg<SetArg> a(copy);
                setter(a.Get());
            };
        }
        _info.AddField(std::move(f));
        return *this;
    }

    // A method: a member function (instance), or a free function or captureless lambda (static).
    template <typename F>
    Reflect& Method(std::string name, F fn, std::initializer_list<Param> params = {}) {
        using Tr = std::conditional_t<std::is_member_function_pointer_v<F>, detail::FnTraits<F>, detail::CallableTraits<F>>;
        using R = typename Tr::Ret;
        using Args = typename Tr::Args;
        // Checked at registration, so an unsupported type gives this message instead of an error
        // deep inside Arg or BoxResult.
        static_assert(detail::HasValueForm<R> && detail::AllHaveValueForm(static_cast<Args*>(nullptr)),
                      "a parameter or the result has no value form");
        auto m = NewMethod<Args>(std::move(name), RefOf<R>(), params);
        if constexpr (std::is_member_function_pointer_v<F>) {
            static_assert(std::is_base_of_v<typename Tr::Class, T>);
            m->invoke = [fn](void* obj, const Value& self, std::span<Value> args) {
                T* o = static_cast<T*>(obj);
                // decltype(auto) keeps a returned reference a reference; plain auto would copy the
                // object, and CallWith could not bind the copy to R.
                return detail::CallWith<R>([o, fn](auto&&... a) -> decltype(auto) { return (o->*fn)(std::forward<decltype(a)>(a)...); },
                                           self, args, static_cast<Args*>(nullptr));
            };
        } else {
            m->isStatic = true;
            m->invoke = [fn](void*, const Value& self, std::span<Value> args) {
                return detail::CallWith<R>([&fn](auto&&... a) -> decltype(auto) { return fn(std::forward<decltype(a)>(a)...); },
                                           self, args, static_cast<Args*>(nullptr));
            };
        }
        // Wraps the parameter list that FillParams left. With GCC or Clang a static Add taking two
        // ints becomes "static Add(i,i,)", while an instance method of that name lacks the prefix.
        // The return type is not part of it.
        m->signature = (m->isStatic ? "static " : "") + m->name + "(" + m->signature + ")";
        _info.AddMethod(std::move(m));
        return *this;
    }

    // An instance method written as a function whose first parameter is the instance (T& or
    // const T&).
    template <typename F>
    Reflect& InstanceMethod(std::string name, F fn, std::initializer_list<Param> params = {}) {
        using Tr = detail::CallableTraits<F>;
        using R = typename Tr::Ret;
        using All = typename Tr::Args;
        // The null tuple pointer lets the implementation split the instance parameter from the
        // script's parameters by deduction.
        return InstanceMethodImpl<R>(std::move(name), fn, params, static_cast<All*>(nullptr));
    }

    // A generic method: `make` builds the method for given type arguments.
    Reflect& GenericMethod(std::string name, int arity, MethodInfo::Instantiator make, bool isStatic = false) {
        // Invoke stays empty, so MethodInfo::Call refuses the definition; a call has to go through
        // the method that instantiate returns.
        auto m = std::make_shared<MethodInfo>();
        m->name = std::move(name);
        m->owner = &_info;
        m->isStatic = isStatic;
        m->genericArity = arity;
        m->instantiate = std::move(make);
        // Parameters are not part of this signature, so two definitions with the same name and
        // arity share it.
        m->signature = m->name + "`" + std::to_string(arity);
        _info.AddMethod(std::move(m));
        return *this;
    }

    // A constructor from the given parameter types: new T(args...).
    template <typename... A>
    Reflect& Constructor(std::initializer_list<Param> params = {}) {
        static_assert(!std::is_base_of_v<Object, T>, "scene objects are made by the scene");
        // The closure keeps the TypeInfo pointer and not this, since the Reflect object is usually
        // gone by the time a script calls.
        const TypeInfo* info = &_info;
        return Constructor(
            [info](A... a) -> Value {
                T* p;
                KeepAlive k = KeepAlive::Make<T>(p, std::forward<A>(a)...);
                // Tested at each call, so ValueType() may stand before or after Constructor in the
                // registration chain. Moving k hands its count over, and p stays valid because the
                // holder itself does not move.
                if (info->IsStruct()) return Value::Struct(info, std::move(k), p);
                return detail::ObjectValue<T>(p, std::move(k));
            },
            params);
    }

    // A constructor from a function that returns the instance (T, std::shared_ptr<T> or a
    // scene object's T*).
    template <typename F>
    Reflect& Constructor(F make, std::initializer_list<Param> params) {
        using Tr = detail::CallableTraits<F>;
        using R = typename Tr::Ret;
        using Args = typename Tr::Args;
        // The declared result is this type, whatever make returns, be it a T, a shared pointer or
        // a plain pointer.
        auto m = NewMethod<Args>(".ctor", TypeRef(&_info), params);
        m->isStatic = true;
        m->isConstructor = true;
        m->invoke = [make](void*, const Value& self, std::span<Value> args) {
            return detail::CallWith<R>([&make](auto&&... a) -> decltype(auto) { return make(std::forward<decltype(a)>(a)...); },
                                       self, args, static_cast<Args*>(nullptr));
        };
        m->signature = ".ctor(" + m->signature + ")";
        _info.AddConstructor(std::move(m));
        return *this;
    }

    // An indexer: get(T&, index...) -> V and optionally set(T&, index..., V).
    template <typename G, typename S = std::nullptr_t>
    Reflect& Indexer(G get, S set = nullptr) {
        using Tr = detail::CallableTraits<G>;
        using R = typename Tr::Ret;
        using All = typename Tr::Args;
        return IndexerImpl<R>(get, set, static_cast<All*>(nullptr));
    }

    // An enumeration's named constant, also its static member.
    Reflect& Constant(std::string name, T value) {
        static_assert(std::is_enum_v<T>);
        // Must come before the next statement, which moves name away. The value is stored as a
        // signed 64-bit number, so the largest value of an unsigned 64-bit enum is kept as -1 and
        // turns back into itself when cast.
        _info.AddEnumConstant(name, static_cast<std::int64_t>(value));
        FieldInfo f = NewField<T>(std::move(name), Scripts);
        f.isStatic = true;
        f.valueType = TypeRef(&_info);
        const TypeInfo* info = &_info;
        f.get = [info, value](void*, const Value&) { return Value::Enum(info, static_cast<std::int64_t>(value)); };
        _info.AddField(std::move(f));
        return *this;
    }

    // Gives access to settings that have no method here, such as the text function set with
    // SetTextOf.
    TypeInfo& Info() { return _info; }

private:
    template <typename V>
    static FieldInfo NewField(std::string name, unsigned flags) {
        // Sets what the kinds of field share. The closures, valueType and the static and property
        // marks are left to the caller.
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(V);
        f.flags = flags;
        return f;
    }

    // A property as far as its getter makes it: what the read-only and read-write forms share.
    template <typename G>
    static FieldInfo ReadablePropertyInfo(std::string name, G getter, unsigned flags) {
        using Plain = std::remove_cvref_t<typename detail::FnTraits<G>::Ret>;
        FieldInfo f = NewField<Plain>(std::move(name), flags);
        f.isProperty = true;
        f.valueType = RefOf<Plain>();
        AddPropertyGet(f, getter);
        return f;
    }

    // A method of this type with its parameters from `Args`, named by `params` where given.
    template <typename Args>
    std::shared_ptr<MethodInfo> NewMethod(std::string name, TypeRef returnType, std::initializer_list<Param> params) {
        auto m = std::make_shared<MethodInfo>();
        m->name = std::move(name);
        m->owner = &_info;
        m->returnType = returnType;
        // At this point signature is just the parameter list, such as "f,f,"; the callers put the
        // name around it afterwards.
        detail::FillParams(*m, params, static_cast<Args*>(nullptr));
        return m;
    }

    // Adds the script side of a data member. A type without a value form still gets its valueType
    // but no get or set, so it can be scene data without being open to scripts.
    template <typename M>
    static void AddScriptAccess(FieldInfo& f, M member) {
        using V = typename detail::MemberOf<M>::Type;
        using Plain = std::remove_cv_t<V>;
        f.valueType = RefOf<Plain>();
        if constexpr (ValueTraits<Plain>::Supported) {
            f.get = [member](void* obj, const Value& self) {
                // The member's own storage is passed along with self, so the type's traits can tie
                // the boxed value to the object it came from.
                return ValueTraits<Plain>::BoxRef(const_cast<Plain&>(static_cast<T*>(obj)->*member), self);
            };
            // A const member, or one that cannot be assigned or unboxed, gets no setter and stays
            // read-only for scripts.
            if constexpr (!std::is_const_v<V> && std::is_copy_assignable_v<V> &&
                          requires(const Value& v) { ValueTraits<Plain>::Unbox(v); })
                f.set = [member](void* obj, const Value& v) { static_cast<T*>(obj)->*member = ValueTraits<Plain>::Unbox(v); };
        }
    }

    template <typename G>
    static void AddPropertyGet(FieldInfo& f, G getter) {
        using R = typename detail::FnTraits<G>::Ret;
        // Without a value form for the result, get stays empty and the property remains
        // registered.
        if constexpr (detail::HasValueForm<R>)
            f.get = [getter](void* obj, const Value& self) {
                T* o = static_cast<T*>(obj);
                if constexpr (std::is_reference_v<R>) {
                    R r = (o->*getter)();
                    return detail::BoxResult<R>(static_cast<R>(r), self);
                } else {
                    return detail::BoxResult<R>((o->*getter)(), self);
                }
            };
    }

    template <typename R, typename Self, typename... A, typename F>
    Reflect& InstanceMethodImpl(std::string name, F fn, std::initializer_list<Param> params, std::tuple<Self, A...>*) {
        // The instance has to be a reference; taken by value, the function would change a copy and
        // the script's object would stay as it was.
        static_assert(std::is_base_of_v<std::remove_cvref_t<Self>, T> && std::is_reference_v<Self>,
                      "the first parameter is the instance");
        using Args = std::tuple<A...>;
        static_assert(detail::HasValueForm<R> && detail::AllHaveValueForm(static_cast<Args*>(nullptr)),
                      "a parameter or the result has no value form");
        auto m = NewMethod<Args>(std::move(name), RefOf<R>(), params);
        m->invoke = [fn](void* obj, const Value& self, std::span<Value> args) {
            // The root object's methods take the value itself as their instance.
            T* o;
            // MethodInfo::Call passes a null obj for the root object type, so for T = Value the
            // instance has to come from self.
            if constexpr (std::is_same_v<T, Value>) o = const_cast<Value*>(&self);
            else o = static_cast<T*>(obj);
            return detail::CallWith<R>([o, &fn](auto&&... a) -> decltype(auto) { return fn(*o, std::forward<decltype(a)>(a)...); },
                                       self, args, static_cast<Args*>(nullptr));
        };
        m->signature = m->name + "(" + m->signature + ")";
        _info.AddMethod(std::move(m));
        return *this;
    }

    // Splits the instance from the index types and builds the get closure, plus a set closure when
    // a setter was given.
    template <typename R, typename Self, typename... I, typename G, typename S>
    Reflect& IndexerImpl(G get, S set, std::tuple<Self, I...>*) {
        using Index = std::tuple<I...>;
        auto ix = std::make_shared<IndexerInfo>();
        ix->owner = &_info;
        ix->valueType = RefOf<R>();
        // A scratch method, used so that FillParams can produce the parameters and signature. No
        // names are given, so the indices are called "arg0", "arg1" and so on.
        MethodInfo shape;
        detail::FillParams(shape, {}, static_cast<Index*>(nullptr));
        ix->params = std::move(shape.params);
        ix->signature = shape.signature;
        ix->get = [get](void* obj, const Value& self, std::span<Value> index) {
            T* o = static_cast<T*>(obj);
            return detail::CallWith<R>([o, &get](auto&&... a) -> decltype(auto) { return get(*o, std::forward<decltype(a)>(a)...); },
                                       self, index, static_cast<Index*>(nullptr));
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using V = std::remove_cvref_t<R>;
            ix->set = [set](void* obj, const Value& self, std::span<Value> index, const Value& value) {
                T* o = static_cast<T*>(obj);
                // The setter takes its indices and the new value in one argument list, so the
                // value is appended last: index 2 and value v become {2, v} for set(T&, int, const
                // V&). The list is a local copy, which leaves the caller's span untouched.
                std::vector<Value> all(index.begin(), index.end());
                all.push_back(value);
                // The tuple type repeats the index types and adds const V& for the value, so this
                // conversion follows the getter's result type and not the setter's own parameter.
                detail::CallWith<void>([o, &set](auto&&... a) { set(*o, std::forward<decltype(a)>(a)...); }, self, all,
                                       static_cast<std::tuple<I..., const V&>*>(nullptr));
            };
        }
        _info.AddIndexer(std::move(ix));
        return *this;
    }

    TypeInfo& _info;
};

}  // namespace engine
