#pragma once
// The scene form of a plain record: an object with its fields by name, each read and written
// through its own codec. Missing keys keep the record's values; unknown keys are reported and
// the known ones still read. A record's codec derives from RecordFieldCodec and names its
// fields once:
//
//   template <>
//   struct engine::FieldCodec<Tools, void> : engine::RecordFieldCodec<Tools> {
//       static const auto& Form() {
//           static const engine::RecordCodec form("Tools", "a tool set",
//               engine::RecordField{"Scythe", &Tools::Scythe}, engine::RecordField{"Speed", &Tools::Speed});
//           return form;
//       }
//   };
#include <string>
#include <tuple>

#include "engine/reflect/FieldCodec.h"

namespace engine {

template <typename T, typename V>
struct RecordField {
    const char* name;
    V T::*member;
};
// Spelled out for compilers that do not deduce an aggregate's arguments (clang before 17).
template <typename T, typename V>
RecordField(const char*, V T::*) -> RecordField<T, V>;

template <typename T, typename... V>
class RecordCodec {
public:
    // typeName names the record in problems about its keys; what says what the value must be.
    RecordCodec(const char* typeName, const char* what, RecordField<T, V>... fields)
        : _typeName(typeName), _what(what), _fields(fields...) {}

    bool Read(T& out, const Json& j, LoadContext& ctx) const {
        if (!j.is_object()) {
            ctx.Problem(std::string(_what) + " must be an object");
            return false;
        }
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            std::apply(
                [&](const auto&... field) {
                    ((!known && it.key() == field.name
                          ? (known = true, ok &= ReadField(out.*field.member, *it, ctx))
                          : false),
                     ...);
                },
                _fields);
            if (!known) ctx.Problem("unknown field '" + it.key() + "' of " + _typeName);
        }
        return ok;
    }

    Json Write(const T& record) const {
        Json j = Json::object();
        std::apply([&](const auto&... field) { ((j[field.name] = WriteField(record.*field.member)), ...); }, _fields);
        return j;
    }

private:
    template <typename F>
    static bool ReadField(F& value, const Json& j, LoadContext& ctx) {
        return FieldCodec<F>::Read(value, j, ctx);
    }
    template <typename F>
    static Json WriteField(const F& value) {
        return FieldCodec<F>::Write(value);
    }

    const char* _typeName;
    const char* _what;
    std::tuple<RecordField<T, V>...> _fields;
};

// Gives a FieldCodec specialisation its Read and Write from the static Form() it defines.
template <typename T>
struct RecordFieldCodec {
    static bool Read(T& out, const Json& j, LoadContext& ctx) { return FieldCodec<T>::Form().Read(out, j, ctx); }
    static Json Write(const T& record) { return FieldCodec<T>::Form().Write(record); }
};

}  // namespace engine
