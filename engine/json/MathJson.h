/*
 * Lets the JSON library convert the maths types: it finds these to_json and from_json overloads by
 * argument type whenever a value is assigned or get<T>() is called, as JsonRead and JsonGet do.
 * Most readers take their parts through JsonComponent, which accepts a list or an object. A wrong
 * type throws, and JsonRead and JsonGet turn that into a warning and keep the default.
 */
#pragma once
// JSON forms of the maths types: vectors as [x, y, z] (objects {"x":..} are read too),
// quaternions as Euler angles [x, y, z] in degrees or [x, y, z, w].
#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/ColorUtility.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

namespace detail {
// A missing part reads as 0 and extra ones are ignored: [1, 2] read as a Vector3 gives (1, 2, 0).
// A part that is there but is no number, null included, throws.
inline float JsonComponent(const Json& j, size_t i, const char* key) {
    if (j.is_array()) return i < j.size() ? j.at(i).get<float>() : 0.0f;
    if (j.is_object()) {
        auto it = j.find(key);
        return it != j.end() ? it->get<float>() : 0.0f;
    }
    // Uses the library's own type error and its id, so callers catch the same kind of exception as
    // from get<T>().
    throw nlohmann::detail::type_error::create(302, std::string("expected a list of numbers, got ") + j.type_name(), &j);
}
}  // namespace detail

inline void to_json(Json& j, const Vector2& v) { j = Json::array({v.x, v.y}); }
inline void from_json(const Json& j, Vector2& v) {
    v = Vector2(detail::JsonComponent(j, 0, "x"), detail::JsonComponent(j, 1, "y"));
}
inline void to_json(Json& j, const Vector3& v) { j = Json::array({v.x, v.y, v.z}); }
inline void from_json(const Json& j, Vector3& v) {
    v = Vector3(detail::JsonComponent(j, 0, "x"), detail::JsonComponent(j, 1, "y"), detail::JsonComponent(j, 2, "z"));
}
inline void to_json(Json& j, const Vector4& v) { j = Json::array({v.x, v.y, v.z, v.w}); }
inline void from_json(const Json& j, Vector4& v) {
    v = Vector4(detail::JsonComponent(j, 0, "x"), detail::JsonComponent(j, 1, "y"), detail::JsonComponent(j, 2, "z"),
                detail::JsonComponent(j, 3, "w"));
}
// Always writes four numbers, so reading them back takes the direct branch and no angles are
// converted.
inline void to_json(Json& j, const Quaternion& q) { j = Json::array({q.x, q.y, q.z, q.w}); }
inline void from_json(const Json& j, Quaternion& q) {
    // Three list entries, or an object without "w", are angles: [0, 90, 0] is a quarter turn about
    // y, as is [0, 0.7071, 0, 0.7071] read directly. Other lists go to the direct branch, where
    // missing parts become 0.
    if ((j.is_array() && j.size() == 3) || (j.is_object() && !j.contains("w"))) {
        q = Quaternion::Euler(detail::JsonComponent(j, 0, "x"), detail::JsonComponent(j, 1, "y"),
                              detail::JsonComponent(j, 2, "z"));
        return;
    }
    q = Quaternion(detail::JsonComponent(j, 0, "x"), detail::JsonComponent(j, 1, "y"), detail::JsonComponent(j, 2, "z"),
                   detail::JsonComponent(j, 3, "w"));
}

// Colours as "#RRGGBBAA" (also "#RRGGBB" and names); [r, g, b, a] and {"r":..} are read too.
inline void to_json(Json& j, const Color& c) { j = "#" + ColorUtility::ToHtmlStringRGBA(c); }
inline void from_json(const Json& j, Color& c) {
    if (j.is_string()) {
        // Parsed into a copy, so `c` keeps its value when the text is no colour.
        Color parsed = c;
        const std::string& text = j.get_ref<const std::string&>();
        if (!ColorUtility::TryParseHtmlString(text, parsed))
            throw nlohmann::detail::type_error::create(302, "not a colour: " + text, &j);
        c = parsed;
        return;
    }
    // Alpha does not go through JsonComponent, whose 0 for a missing part would make [1, 0, 0]
    // fully transparent; it stays 1 here.
    float a = 1.0f;
    if (j.is_array() && j.size() > 3) a = j.at(3).get<float>();
    if (j.is_object() && j.contains("a")) a = j.at("a").get<float>();
    c = Color(detail::JsonComponent(j, 0, "r"), detail::JsonComponent(j, 1, "g"), detail::JsonComponent(j, 2, "b"), a);
}
inline void to_json(Json& j, const Rect& r) { j = Json::array({r.x, r.y, r.width, r.height}); }
inline void from_json(const Json& j, Rect& r) {
    r = Rect(detail::JsonComponent(j, 0, "x"), detail::JsonComponent(j, 1, "y"), detail::JsonComponent(j, 2, "width"),
             detail::JsonComponent(j, 3, "height"));
}

}  // namespace engine
