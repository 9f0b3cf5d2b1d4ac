#include "core/SaveJsonReader.h"

#include <simdjson.h>

#include <cmath>
#include <cstring>
#include <type_traits>

#include "engine/log/Log.h"

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

static_assert(sizeof(element) <= sizeof(JsonNode::raw));
static_assert(std::is_trivially_copyable_v<element>);

element E(JsonNode n) {
    element e;
    std::memcpy(static_cast<void*>(&e), n.raw, sizeof(element));
    return e;
}

JsonNode N(const element& e) {
    JsonNode n{};
    std::memcpy(n.raw, static_cast<const void*>(&e), sizeof(element));
    return n;
}

const char* KindName(JsonNodeKind kind) {
    switch (kind) {
        case JsonNodeKind::Null: return "null";
        case JsonNodeKind::Bool: return "a bool";
        case JsonNodeKind::Int:
        case JsonNodeKind::UInt: return "an integer";
        case JsonNodeKind::Double: return "a number";
        case JsonNodeKind::String: return "a text";
        case JsonNodeKind::Array: return "a list";
        case JsonNodeKind::Object: return "an object";
    }
    return "a value";
}

// One parser for the whole game: the save is read on the main thread, one document at a time.
simdjson::dom::parser& Parser() {
    thread_local simdjson::dom::parser parser;
    return parser;
}

constexpr std::uint64_t kMaxExponent = UINT64_MAX;

}  // namespace

bool SaveJsonReader::Parse(std::string_view text, JsonNode& root, std::string& error) {
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    element doc;
    if (auto err = Parser().parse(text.data(), text.size()).get(doc)) {
        error = simdjson::error_message(err);
        return false;
    }
    if (doc.type() != element_type::OBJECT) {
        error = std::string("the root is ") + KindName(KindOf(N(doc))) + ", not an object";
        return false;
    }
    root = N(doc);
    return true;
}

JsonNodeKind SaveJsonReader::KindOf(JsonNode n) {
    switch (E(n).type()) {
        case element_type::ARRAY: return JsonNodeKind::Array;
        case element_type::OBJECT: return JsonNodeKind::Object;
        case element_type::INT64: return JsonNodeKind::Int;
        case element_type::UINT64: return JsonNodeKind::UInt;
        case element_type::DOUBLE: return JsonNodeKind::Double;
        case element_type::STRING: return JsonNodeKind::String;
        case element_type::BOOL: return JsonNodeKind::Bool;
        case element_type::NULL_VALUE: return JsonNodeKind::Null;
    }
    return JsonNodeKind::Null;
}

bool SaveJsonReader::Find(JsonNode object, std::string_view key, JsonNode& out) {
    simdjson::dom::object o;
    if (E(object).get_object().get(o)) return false;
    element value;
    if (o.at_key(key).get(value)) return false;
    out = N(value);
    return true;
}

size_t SaveJsonReader::ArraySize(JsonNode array) {
    simdjson::dom::array a;
    if (E(array).get_array().get(a)) return 0;
    return a.size();
}

void SaveJsonReader::ForEachElementImpl(JsonNode array, ElementFn fn, void* context) {
    simdjson::dom::array a;
    if (E(array).get_array().get(a)) return;
    for (element item : a) fn(context, N(item));
}

void SaveJsonReader::Legacy(std::string_view key, LegacyApply apply) {
    JsonNode node;
    if (_legacy && Find(_object, key, node)) _legacy->emplace_back(node, std::move(apply));
}

std::string SaveJsonReader::PathText() const {
    std::string path;
    for (const auto& part : _path) {
        if (part.index >= 0) {
            path += '[';
            path += std::to_string(part.index);
            path += ']';
        } else {
            if (!path.empty()) path += '.';
            path.append(part.key);
        }
    }
    return path.empty() ? std::string("(root)") : path;
}

void SaveJsonReader::WrongType(JsonNode n, std::string_view expected) {
    ++_warnings;
    engine::Log::Warningf("JSON> {}: expected {}, found {}; kept the value it had", PathText(), expected,
                          KindName(KindOf(n)));
}

void SaveJsonReader::Warn(JsonNode, std::string_view what) {
    ++_warnings;
    engine::Log::Warningf("JSON> {} {}", PathText(), what);
}

void SaveJsonReader::Read(JsonNode n, bool& out) {
    bool value;
    if (E(n).get_bool().get(value)) return WrongType(n, "a bool");
    out = value;
}

namespace {
// An integer value as int64: integers as they are, whole doubles in range too.
bool AsInt64(const element& e, std::int64_t& out) {
    switch (e.type()) {
        case element_type::INT64: out = e.get_int64().value_unsafe(); return true;
        case element_type::UINT64: {
            const std::uint64_t u = e.get_uint64().value_unsafe();
            if (u > static_cast<std::uint64_t>(INT64_MAX)) return false;
            out = static_cast<std::int64_t>(u);
            return true;
        }
        case element_type::DOUBLE: {
            const double d = e.get_double().value_unsafe();
            if (std::floor(d) != d || d < -9.2e18 || d > 9.2e18) return false;
            out = static_cast<std::int64_t>(d);
            return true;
        }
        default: return false;
    }
}
}  // namespace

void SaveJsonReader::Read(JsonNode n, int& out) {
    std::int64_t value;
    if (!AsInt64(E(n), value) || value < INT32_MIN || value > INT32_MAX) return WrongType(n, "a 32-bit integer");
    out = static_cast<int>(value);
}

void SaveJsonReader::Read(JsonNode n, std::int64_t& out) {
    std::int64_t value;
    if (!AsInt64(E(n), value)) return WrongType(n, "a 64-bit integer");
    out = value;
}

void SaveJsonReader::Read(JsonNode n, std::uint64_t& out) {
    const element e = E(n);
    if (e.type() == element_type::UINT64) {
        out = e.get_uint64().value_unsafe();
        return;
    }
    std::int64_t value;
    if (!AsInt64(e, value) || value < 0) return WrongType(n, "an unsigned integer");
    out = static_cast<std::uint64_t>(value);
}

void SaveJsonReader::Read(JsonNode n, float& out) {
    double value;
    if (E(n).get_double().get(value) || !std::isfinite(static_cast<float>(value)))
        return WrongType(n, "a 32-bit float");
    out = static_cast<float>(value);
}

void SaveJsonReader::Read(JsonNode n, double& out) {
    double value;
    if (E(n).get_double().get(value)) return WrongType(n, "a number");
    out = value;
}

void SaveJsonReader::Read(JsonNode n, std::string& out) {
    const element e = E(n);
    if (e.type() == element_type::NULL_VALUE) return;  // a text with no value keeps its default
    std::string_view value;
    if (e.get_string().get(value)) return WrongType(n, "a text");
    out.assign(value);
}

void SaveJsonReader::Read(JsonNode n, std::optional<std::string>& out) {
    const element e = E(n);
    if (e.type() == element_type::NULL_VALUE) {
        out.reset();
        return;
    }
    std::string_view value;
    if (e.get_string().get(value)) return WrongType(n, "a text");
    out.emplace(value);
}

void SaveJsonReader::Read(JsonNode n, engine::DateTime& out) {
    std::string_view text;
    if (E(n).get_string().get(text)) return WrongType(n, "a date");
    auto value = engine::DateTime::ParseIso8601(text);
    if (!value) return Warn(n, "is not a date (\"" + std::string(text.substr(0, 40)) + "\"); kept the value it had");
    out = *value;
}

// As the big number's own JSON reader: a mantissa that is not a number is 0, the exponent is
// brought into range, and the pair is normalised; each repair is logged.
void SaveJsonReader::Read(JsonNode n, HugeNumber& out) {
    simdjson::dom::object o;
    if (E(n).get_object().get(o)) return WrongType(n, "a big number {\"m\", \"e\"}");
    HugeNumber read;
    bool repaired = false;
    element m, x;
    if (!o.at_key("m").get(m)) {
        double mantis;
        if (!m.get_double().get(mantis)) read.mantis = mantis;
        else repaired = true;
    }
    if (!o.at_key("e").get(x)) {
        switch (x.type()) {
            case element_type::UINT64: read.exponent = x.get_uint64().value_unsafe(); break;
            case element_type::INT64: {
                const std::int64_t v = x.get_int64().value_unsafe();
                read.exponent = v < 0 ? 0 : static_cast<std::uint64_t>(v);
                repaired = repaired || v < 0;
                break;
            }
            case element_type::DOUBLE: {
                const double d = x.get_double().value_unsafe();
                if (!(d > 0.0)) {
                    repaired = repaired || d != 0.0;
                } else if (d >= 18446744073709551616.0) {
                    read.exponent = kMaxExponent;
                    repaired = true;
                } else {
                    repaired = repaired || std::floor(d) != d;
                    read.exponent = static_cast<std::uint64_t>(d);
                }
                break;
            }
            default: repaired = true;
        }
    }
    read.Reduce();
    if (repaired) {
        ++_warnings;
        engine::Log::Warningf("JSON> {}: big number repaired to {}", PathText(), read.ToPreciseString());
    }
    out = read;
}

void SaveJsonReader::Read(JsonNode n, CountTable& out) {
    const element e = E(n);
    if (e.type() == element_type::NULL_VALUE) {
        out.Clear();
        return;
    }
    simdjson::dom::object o;
    if (e.get_object().get(o)) return WrongType(n, "a table of counts");
    CountTable table;
    for (auto field : o) {
        std::int64_t count;
        if (field.value.type() == element_type::NULL_VALUE) continue;
        if (!AsInt64(field.value, count) || count < INT32_MIN || count > INT32_MAX) {
            ++_warnings;
            engine::Log::Warningf("JSON> {}.{}: expected a 32-bit integer, found {}; dropped", PathText(), field.key,
                                  KindName(KindOf(N(field.value))));
            continue;
        }
        table.Set(field.key, static_cast<int>(count));
    }
    out = std::move(table);
}
