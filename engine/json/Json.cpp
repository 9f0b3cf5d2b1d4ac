#include "engine/json/Json.h"

namespace engine {

std::optional<Json> ParseJson(std::string_view text, std::string_view where) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& ex) {
        Log::Warningf("JSON> {} could not be read: {}", where, ex.what());
        return std::nullopt;
    }
}

const char* JsonTypeName(const Json& j) { return j.type_name(); }

}  // namespace engine
