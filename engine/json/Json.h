#pragma once
// JSON glue. Documents keep their keys in the order written, so a file read and written
// back comes out the same.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "engine/log/Log.h"

namespace engine {

using Json = nlohmann::ordered_json;

// The deepest nesting of lists and objects any file of the game may have. The JSON library
// recurses once per level, so a deeper text would overflow the stack: such a text is refused
// before it is parsed.
inline constexpr int JsonMaxDepth = 256;

// Whether the text's lists and objects nest at most `maxDepth` deep (brackets inside texts
// do not count). A quick scan, without parsing.
bool JsonDepthWithin(std::string_view text, int maxDepth = JsonMaxDepth);

// Parses text; on failure (a deeper text than JsonMaxDepth included) logs a warning naming
// `where` and answers none.
std::optional<Json> ParseJson(std::string_view text, std::string_view where = "JSON");

// Bytes a text's buffer must hold readable past its end for ParseJsonPadded.
inline constexpr size_t JsonPadding = 64;
// The same for a text followed in memory by at least JsonPadding readable bytes (what
// ReadTextFile(path, JsonPadding) gives): the parser reads it where it lies, without a copy.
std::optional<Json> ParseJsonPadded(std::string_view text, std::string_view where = "JSON");

// Name of a JSON value's type, for messages.
const char* JsonTypeName(const Json& j);

// Reads j[key] into out when present. A missing key or a null keeps the default; a value
// of the wrong type keeps the default with a warning. Answers whether out was set.
template <typename T>
bool JsonReadFound(const Json* value, std::string_view key, T& out, std::string_view context = {});

template <typename T>
bool JsonRead(const Json& j, std::string_view key, T& out, std::string_view context = {}) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    return it != j.end() && JsonReadFound(&*it, key, out, context);
}

// The same for the value of `key` found already (none when the key is missing).
template <typename T>
bool JsonReadFound(const Json* value, std::string_view key, T& out, std::string_view context) {
    if (!value || value->is_null()) return false;
    try {
        T v = value->template get<T>();
        out = std::move(v);
        return true;
    } catch (const std::exception& ex) {
        Log::Warningf("JSON> {}{}{}: {} value ignored ({})", context, context.empty() ? "" : ".", key,
                      JsonTypeName(*value), ex.what());
        return false;
    }
}

// Reads a whole value the same way (top level of an array element, for instance).
template <typename T>
bool JsonGet(const Json& j, T& out, std::string_view context = {}) {
    if (j.is_null()) return false;
    try {
        out = j.template get<T>();
        return true;
    } catch (const std::exception& ex) {
        Log::Warningf("JSON> {}: {} value ignored ({})", context, JsonTypeName(j), ex.what());
        return false;
    }
}

}  // namespace engine
