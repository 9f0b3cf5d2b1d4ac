#include "engine/json/Json.h"

#include <simdjson.h>

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <vector>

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

namespace {

// The content's files are read on the main thread one at a time; one parser keeps its buffers.
simdjson::dom::parser& FastParser() {
    thread_local simdjson::dom::parser parser;
    return parser;
}

// Whether an object of many fields writes a key twice: its keys sorted side by side, in a
// buffer the parser's thread keeps.
bool HasRepeatedKey(simdjson::dom::object fields) {
    thread_local std::vector<std::string_view> keys;
    keys.clear();
    for (simdjson::dom::key_value_pair field : fields) keys.push_back(field.key);
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// Builds the value the JSON library's own parser makes of the same text: an integer written
// without a sign is unsigned, a key written twice keeps its first place and its last value.
// Answers false for anything it would not build the same (nesting beyond the bound).
bool Build(simdjson::dom::element e, Json& out, int depth) {
    using simdjson::dom::element_type;
    switch (e.type()) {
        case element_type::ARRAY: {
            if (depth >= JsonMaxDepth) return false;
            simdjson::dom::array list = e.get_array().value_unsafe();
            out = Json(Json::value_t::array);
            auto& items = out.get_ref<Json::array_t&>();
            items.reserve(list.size());
            for (simdjson::dom::element item : list)
                if (!Build(item, items.emplace_back(), depth + 1)) return false;
            return true;
        }
        case element_type::OBJECT: {
            if (depth >= JsonMaxDepth) return false;
            simdjson::dom::object fields = e.get_object().value_unsafe();
            out = Json(Json::value_t::object);
            auto& members = out.get_ref<Json::object_t&>();
            const size_t n = fields.size();
            members.reserve(n);
            // Short objects find a key written twice by looking; long ones are checked for one
            // first, and only an object that has one finds it through an index.
            constexpr size_t kScanned = 16;
            const bool scan = n <= kScanned;
            const bool repeated = !scan && HasRepeatedKey(fields);
            std::unordered_map<std::string_view, size_t> index;
            for (simdjson::dom::key_value_pair field : fields) {
                Json* slot = nullptr;
                if (scan) {
                    for (auto& m : members)
                        if (m.first == field.key) slot = &m.second;
                } else if (repeated) {
                    if (auto [it, added] = index.try_emplace(field.key, members.size()); !added)
                        slot = &(members.begin() + static_cast<std::ptrdiff_t>(it->second))->second;
                }
                if (!slot)
                    slot = &members.emplace_back(std::piecewise_construct, std::forward_as_tuple(field.key), std::tuple<>())
                                .second;
                if (!Build(field.value, *slot, depth + 1)) return false;
            }
            return true;
        }
        case element_type::INT64: {
            const std::int64_t v = e.get_int64().value_unsafe();
            if (v >= 0) out = static_cast<std::uint64_t>(v);
            else out = v;
            return true;
        }
        case element_type::UINT64: out = e.get_uint64().value_unsafe(); return true;
        case element_type::DOUBLE: out = e.get_double().value_unsafe(); return true;
        case element_type::STRING: out = Json(e.get_string().value_unsafe()); return true;
        case element_type::BOOL: out = e.get_bool().value_unsafe(); return true;
        case element_type::NULL_VALUE: out = nullptr; return true;
    }
    return false;
}

// The quick way through a well-formed text; none when the text needs the careful way (a
// fault to report, a number beyond 64 bits, nesting beyond the bound).
std::optional<Json> ParseFast(std::string_view text, bool padded) {
    static_assert(JsonPadding >= simdjson::SIMDJSON_PADDING);
    simdjson::dom::element root;
    if (FastParser().parse(text.data(), text.size(), !padded).get(root) != simdjson::SUCCESS) return std::nullopt;
    Json out;
    if (!Build(root, out, 0)) return std::nullopt;
    return out;
}

std::optional<Json> Parse(std::string_view text, std::string_view where, bool padded) {
    if (auto fast = ParseFast(text, padded)) return fast;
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

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view where) {
    return Parse(text, where, false);
}

std::optional<Json> ParseJsonPadded(std::string_view text, std::string_view where) {
    return Parse(text, where, true);
}

const char* JsonTypeName(const Json& j) { return j.type_name(); }

}  // namespace engine
