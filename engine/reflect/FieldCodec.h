#pragma once
// How a field's value is read from and written to JSON. Modules specialise FieldCodec for
// their own types (object references, resources); everything else goes through nlohmann.
#include <string>
#include <vector>

#include "engine/json/MathJson.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

template <typename V, typename = void>
struct FieldCodec {
    // Read from the JSON alone, so one reading serves any number of objects. A type whose scene
    // form resolves objects or loads resources has a codec of its own, which does not say this.
    static constexpr bool PlainValue = true;

    static bool Read(V& out, const Json& j, LoadContext& ctx) {
        try {
            out = j.template get<V>();
            return true;
        } catch (const std::exception& ex) {
            ctx.Problem(std::string("wrong value type: ") + ex.what());
            return false;
        }
    }
    static Json Write(const V& v) { return Json(v); }
};

// Whether a value of V read from scene data is a plain value (see FieldCodec::PlainValue).
template <typename V>
constexpr bool IsPlainValue() {
    if constexpr (requires { FieldCodec<V>::PlainValue; }) return FieldCodec<V>::PlainValue;
    else return false;
}

template <typename V>
struct FieldCodec<std::vector<V>> {
    static constexpr bool PlainValue = IsPlainValue<V>();

    static bool Read(std::vector<V>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.Problem("expected a list");
            return false;
        }
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<V>::Read(out[i], j[i], ctx);
        return true;
    }
    static Json Write(const std::vector<V>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<V>::Write(e));
        return a;
    }
};

}  // namespace engine
