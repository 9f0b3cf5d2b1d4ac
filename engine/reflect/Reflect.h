#pragma once
// Registration of a game type, a few lines beside it:
//   Reflect<Barn>("Barn").Base<engine::Behaviour>().Field("Capacity", &Barn::Capacity);
// called from one explicit registration function per library.
#include <string>
#include <type_traits>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

template <typename T>
class Reflect {
public:
    explicit Reflect(std::string fullName) : _info(TypeRegistry::Register(std::move(fullName), typeid(T))) {
        if constexpr (std::is_enum_v<T>) _info.SetKind(TypeKind::Enum);
        else if constexpr (std::is_abstract_v<T>) _info.SetKind(TypeKind::Class);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> && !std::is_enum_v<T>)
            _info.SetFactory([]() -> void* { return new T(); }, [](void* p) { delete static_cast<T*>(p); });
    }

    template <typename B>
    Reflect& Base() {
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo* base = TypeRegistry::Of<B>();
        _info.SetBase(base, [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
        return *this;
    }

    template <typename V>
    Reflect& Field(std::string name, V T::*member, unsigned flags = DefaultFlags) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(V);
        f.flags = flags;
        f.read = [member](void* obj, const Json& j, LoadContext& ctx) {
            return FieldCodec<V>::Read(static_cast<T*>(obj)->*member, j, ctx);
        };
        f.write = [member](const void* obj) { return FieldCodec<V>::Write(static_cast<const T*>(obj)->*member); };
        _info.AddField(std::move(f));
        return *this;
    }

    // A property: read through a getter and written through a setter (which may act).
    template <typename V>
    Reflect& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V), unsigned flags = DefaultFlags) {
        using Plain = std::remove_cvref_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeid(Plain);
        f.flags = flags;
        f.read = [setter](void* obj, const Json& j, LoadContext& ctx) {
            Plain v{};
            if (!FieldCodec<Plain>::Read(v, j, ctx)) return false;
            (static_cast<T*>(obj)->*setter)(v);
            return true;
        };
        f.write = [getter](const void* obj) { return FieldCodec<Plain>::Write((static_cast<const T*>(obj)->*getter)()); };
        _info.AddField(std::move(f));
        return *this;
    }

    TypeInfo& Info() { return _info; }

private:
    TypeInfo& _info;
};

}  // namespace engine
