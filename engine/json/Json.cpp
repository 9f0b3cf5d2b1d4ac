#include "engine/json/Json.h"

namespace engine {

bool JsonDepthWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inText = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\') ++i;
            else if (c == '"') inText = false;
            continue;
        }
        switch (c) {
            case '"': inText = true; break;
            case '[':
            case '{':
                if (++depth > maxDepth) return false;
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return true;
}

std::optional<Json> ParseJson(std::string_view text, std::string_view where) {
    if (!JsonDepthWithin(text)) {
        Log::Warningf("JSON> {} could not be read: it nests deeper than {} levels", where, JsonMaxDepth);
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const std::exception& ex) {
        Log::Warningf("JSON> {} could not be read: {}", where, ex.what());
        return std::nullopt;
    }
}

const char* JsonTypeName(const Json& j) { return j.type_name(); }

}  // namespace engine
