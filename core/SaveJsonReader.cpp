/*
 * Reads a save's JSON with simdjson and hands it out as JsonNode values, which are copies of the
 * parser's elements. Parse comes first, RootRecordsWhole can then check the root and its main
 * record, and the Read overloads convert single nodes. Nodes refer to the document held by the
 * thread's one parser, so the next Parse on that thread ends the life of all earlier nodes. A
 * plain value of the wrong kind is logged and counted and leaves its target untouched, so one bad
 * field does not cost the rest of the save.
 */
#include "core/SaveJsonReader.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <type_traits>

#include "engine/log/Log.h"

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Elements go in and out of JsonNode::raw by memcpy, which needs them to fit and to be trivially
// copyable. If a simdjson update changes either, the build stops here.
static_assert(sizeof(element) <= sizeof(JsonNode::raw));
static_assert(std::is_trivially_copyable_v<element>);

// Copies the bytes back into a real element instead of casting raw, so neither alignment nor
// aliasing rules are at stake.
element E(JsonNode n) {
    element e;
    std::memcpy(static_cast<void*>(&e), n.raw, sizeof(element));
    return e;
}

JsonNode N(const element& e) {
    // Zeroed first, so bytes of raw beyond the element have a fixed value.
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
    // Kept between calls to reuse its buffers; each parse overwrites the document that earlier
    // nodes refer to.
    thread_local simdjson::dom::parser parser;
    return parser;
}

constexpr std::uint64_t kMaxExponent = UINT64_MAX;

// The parser refuses a whole document for one number beyond the double's range, so such a
// number is put back as one of these texts (as the file would write them, and as the reader
// then sees them), and each reader that expects a number keeps its value with a warning.
constexpr std::string_view kBeyondWritten[2] = {"\"\\u0000beyond+\"", "\"\\u0000beyond-\""};
// The length is given because these texts begin with a zero byte, where a plain literal would end.
// Index 0 is the positive marker and index 1 the negative one, in both arrays.
constexpr std::string_view kBeyondRead[2] = {std::string_view("\0beyond+", 8), std::string_view("\0beyond-", 8)};

// +1 or -1 for a marker of a number beyond range, else 0.
int BeyondSign(const element& e) {
    std::string_view text;
    // simdjson's get returns an error code, so a true condition means failure, here and in the
    // readers below.
    if (e.get_string().get(text)) return 0;
    if (text == kBeyondRead[0]) return 1;
    if (text == kBeyondRead[1]) return -1;
    return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The power of ten of a number's first significant digit, roughly (enough to tell a number
// too large for a double from one too small).
long long DecimalMagnitude(std::string_view token) {
    // 123 gives 3, 0.5 gives 0, 0.001 gives -2 and 12e400 gives 402. Only the sign of the result
    // matters to ReplacementFor.
    size_t i = token.empty() || token[0] != '-' ? 0 : 1;
    long long magnitude = 0;
    bool significant = false;
    for (; i < token.size() && IsDigit(token[i]); ++i) {
        significant = significant || token[i] != '0';
        if (significant) ++magnitude;
    }
    if (i < token.size() && token[i] == '.')
        for (++i; i < token.size() && IsDigit(token[i]); ++i) {
            // Later digits of the fraction do not change the magnitude, but they must be passed to
            // reach the exponent.
            if (significant) continue;
            if (token[i] != '0') significant = true;
            else --magnitude;
        }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        const bool negative = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
        long long e = 0;
        // Capped at a billion so that a long run of exponent digits cannot overflow; that is still
        // far beyond what decides between too large and too small.
        for (; i < token.size() && IsDigit(token[i]); ++i) e = std::min(e * 10 + (token[i] - '0'), 1000000000LL);
        magnitude += negative ? -e : e;
    }
    return magnitude;
}

// The text to read in place of a number token the parser would refuse: a marker for a value
// beyond the double's range, the nearest double for an integer beyond 64 bits. False for a
// token the parser reads as it is (or would refuse for being no number at all).
bool ReplacementFor(std::string_view token, std::string& out) {
    const char* first = token.data();
    const char* last = token.data() + token.size();
    const bool integer = token.find_first_of(".eE") == std::string_view::npos;
    if (integer) {
        std::int64_t i;
        std::uint64_t u;
        // An integer that fits 64 bits, signed or unsigned, stays as written and keeps all its
        // digits.
        if (auto r = std::from_chars(first, last, i); r.ec == std::errc() && r.ptr == last) return false;
        if (auto r = std::from_chars(first, last, u); r.ec == std::errc() && r.ptr == last) return false;
    }
    double value = 0;
    auto r = std::from_chars(first, last, value);
    // The token was gathered by its characters alone, so something like "1-2" can arrive here; it
    // is left for the parser to refuse.
    if (r.ptr != last) return false;
    // from_chars reports the same error for too large and too small, so the magnitude tells them
    // apart: 1e400 becomes a marker, 1e-400 does not.
    if (r.ec == std::errc::result_out_of_range) {
        if (DecimalMagnitude(token) <= 0) return false;  // too small: reads as 0
        out = kBeyondWritten[token[0] == '-' ? 1 : 0];
        return true;
    }
    if (r.ec != std::errc() || !integer) return false;
    char buffer[40];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.assign(buffer, written.ptr);
    // Digits alone would again be an integer beyond 64 bits and be refused. With ".0" added,
    // 18446744073709551616 is read as a double.
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return true;
}

// A copy of the text with every number the parser would refuse replaced; false when there
// was none.
bool ReplaceNumbersBeyondRange(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() + 64);
    bool replaced = false;
    // True between the quotes of a JSON string, where digits are text and must not be touched.
    bool inText = false;
    std::string replacement;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inText) {
            // A backslash takes the next character along, so an escaped quote does not end the
            // string.
            const size_t n = c == '\\' && i + 1 < text.size() ? 2 : 1;
            out.append(text.substr(i, n));
            inText = c != '"';
            i += n;
            continue;
        }
        if (c == '-' || IsDigit(c)) {
            size_t end = i + 1;
            // Takes every character a number may contain, without checking their order;
            // ReplacementFor judges the token as a whole.
            while (end < text.size() && (IsDigit(text[end]) || text[end] == '.' || text[end] == 'e' || text[end] == 'E' ||
                                         text[end] == '+' || text[end] == '-'))
                ++end;
            const std::string_view token = text.substr(i, end - i);
            if (ReplacementFor(token, replacement)) {
                out += replacement;
                replaced = true;
            } else {
                out.append(token);
            }
            i = end;
            continue;
        }
        inText = c == '"';
        out += c;
        ++i;
    }
    return replaced;
}

// The set holds views into the parsed document, so no key is copied. The first repeated key ends
// the check, and its name is cut to 40 bytes to keep the message short.
bool UniqueKeys(const simdjson::dom::object& object, std::string_view where, std::string& error) {
    std::set<std::string_view> keys;
    for (auto field : object) {
        if (keys.insert(field.key).second) continue;
        error = "the key \"" + std::string(field.key.substr(0, 40)) + "\" is written twice in " + std::string(where);
        return false;
    }
    return true;
}

}  // namespace

bool SaveJsonReader::Parse(std::string_view text, JsonNode& root, std::string& error) {
    // A UTF-8 byte order mark may stand before the JSON and is not part of it.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    element doc;
    auto err = Parser().parse(text.data(), text.size()).get(doc);
    // The rewriting pass runs only after a number was refused, so an ordinary save is parsed once.
    // If nothing was replaced, the first error stands. The parser keeps its own copy of the texts,
    // so nodes outlive the local `replaced`.
    if (err == simdjson::NUMBER_ERROR) {
        std::string replaced;
        if (ReplaceNumbersBeyondRange(text, replaced)) err = Parser().parse(replaced.data(), replaced.size()).get(doc);
    }
    if (err) {
        error = simdjson::error_message(err);
        return false;
    }
    // A list, a text or null is valid JSON too, but a save has to be an object. `root` is written
    // only once this has passed.
    if (doc.type() != element_type::OBJECT) {
        error = std::string("the root is ") + KindName(KindOf(N(doc))) + ", not an object";
        return false;
    }
    root = N(doc);
    return true;
}

// Refuses a save whose outer structure is damaged before any field is read from it. Lookups by key
// stop at the first match, so a second copy of a key would go unnoticed; hence the search for
// repeats. It covers the root and the record's own keys, not the objects nested deeper.
bool SaveJsonReader::RootRecordsWhole(JsonNode root, std::string_view recordKey, std::string& error) {
    simdjson::dom::object o;
    // No message is set here, since Parse already refuses a document whose root is not an object.
    if (E(root).get_object().get(o)) return false;
    if (o.size() == 0) {
        error = "the root is empty";
        return false;
    }
    if (!UniqueKeys(o, "the root", error)) return false;
    element record;
    if (o.at_key(recordKey).get(record)) {
        error = "the root has no " + std::string(recordKey);
        return false;
    }
    simdjson::dom::object r;
    if (record.get_object().get(r)) {
        error = std::string(recordKey) + " is " + KindName(KindOf(N(record))) + ", not a record";
        return false;
    }
    return UniqueKeys(r, recordKey, error);
}

// simdjson reports UINT64 only for integers above the signed range: 7 is Int and
// 9223372036854775808 is UInt. A marker for a number beyond range shows up as String.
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

// False both for a missing key and for a node that is not an object, with `out` left alone. A key
// whose value is null is found.
bool SaveJsonReader::Find(JsonNode object, std::string_view key, JsonNode& out) {
    simdjson::dom::object o;
    if (E(object).get_object().get(o)) return false;
    element value;
    if (o.at_key(key).get(value)) return false;
    out = N(value);
    return true;
}

// A node that is not an array counts as empty, in line with ForEachElementImpl, which visits
// nothing for it.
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
    // The action is only queued with its node, not run. Nothing is queued when no list is set or
    // the key is absent. A queued node is valid only until the next Parse.
    if (_legacy && Find(_object, key, node)) _legacy->emplace_back(node, std::move(apply));
}

std::string SaveJsonReader::PathText() const {
    std::string path;
    for (const auto& part : _path) {
        // A part with an index of 0 or more is a list position, any other is a key: the keys a and
        // b, the index 3 and the key c read "a.b[3].c".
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

namespace {
const char* FoundName(JsonNode n) {
    // Without this test a marker would be reported as "a text", though the file holds a number
    // there.
    return BeyondSign(E(n)) != 0 ? "a number beyond the range of any number" : KindName(SaveJsonReader::KindOf(n));
}
}  // namespace

// Readers call this before they assign anything, which is what makes "kept the value it had" true.
void SaveJsonReader::WrongType(JsonNode n, std::string_view expected) {
    ++_warnings;
    engine::Log::Warningf("JSON> {}: expected {}, found {}; kept the value it had", PathText(), expected, FoundName(n));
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
    // value_unsafe skips the type check that the switch has just made.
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
            // The limits lie a little inside the true ones, about 9.223e18, so the cast cannot
            // overflow. 3.0 is accepted as 3, while 3.5 is refused.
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
    // The range is tested on the 64-bit value, before the cast could cut it: 3000000000 is
    // refused, not wrapped.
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
    // Values above the signed range are taken directly, because AsInt64 refuses them.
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
    // get_double takes integers as well. A value such as 1e39 fits a double but not a float, and
    // is refused so that no infinity gets into the record.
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
    // A marker is a string to the parser but a number in the file, so it must not be stored as
    // text.
    if (e.get_string().get(value) || BeyondSign(e)) return WrongType(n, "a text");
    out.assign(value);
}

void SaveJsonReader::Read(JsonNode n, std::optional<std::string>& out) {
    const element e = E(n);
    // Here null is a value of its own and clears the target, unlike in the plain string reader.
    if (e.type() == element_type::NULL_VALUE) {
        out.reset();
        return;
    }
    std::string_view value;
    if (e.get_string().get(value) || BeyondSign(e)) return WrongType(n, "a text");
    out.emplace(value);
}

void SaveJsonReader::Read(JsonNode n, engine::DateTime& out) {
    std::string_view text;
    if (E(n).get_string().get(text)) return WrongType(n, "a date");
    auto value = engine::DateTime::ParseIso8601(text);
    // A text that is no date gets its own warning, which quotes up to 40 bytes of it.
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
    // A missing "m" or "e" keeps the default of a new HugeNumber and does not count as a repair.
    if (!o.at_key("m").get(m)) {
        double mantis;
        if (!m.get_double().get(mantis)) {
            read.mantis = mantis;
        } else {
            repaired = true;
            // Beyond any number: normalising makes it the largest big number of its sign.
            if (const int sign = BeyondSign(m)) read.mantis = sign * HUGE_VAL;
        }
    }
    if (!o.at_key("e").get(x)) {
        switch (x.type()) {
            case element_type::UINT64: read.exponent = x.get_uint64().value_unsafe(); break;
            case element_type::INT64: {
                const std::int64_t v = x.get_int64().value_unsafe();
                // The exponent is unsigned, so a negative one becomes 0: -2 is read as 0 and
                // logged as a repair.
                read.exponent = v < 0 ? 0 : static_cast<std::uint64_t>(v);
                repaired = repaired || v < 0;
                break;
            }
            case element_type::DOUBLE: {
                const double d = x.get_double().value_unsafe();
                // Zero and below leave the default exponent; a plain 0.0 is no repair, a negative
                // value is.
                if (!(d > 0.0)) {
                    repaired = repaired || d != 0.0;
                } else if (d >= 18446744073709551616.0) {
                    // The limit tested is 2^64, the first value the exponent cannot hold, where
                    // the cast would be undefined.
                    read.exponent = kMaxExponent;
                    repaired = true;
                } else {
                    // A fraction is cut off and counts as a repair: 3.7 becomes 3.
                    repaired = repaired || std::floor(d) != d;
                    read.exponent = static_cast<std::uint64_t>(d);
                }
                break;
            }
            default:
                // A number too large to read gets the largest exponent. A negative marker, a text,
                // null or any other kind leaves the default.
                if (BeyondSign(x) > 0) read.exponent = kMaxExponent;
                repaired = true;
        }
    }
    // Runs for every number, repaired or not, and before the warning, so that the log shows the
    // value that is stored.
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
    // Filled apart from `out` and moved in at the end, so the file's table replaces the old one
    // whole and keys absent from the file are gone.
    CountTable table;
    for (auto field : o) {
        std::int64_t count;
        // A null count is skipped without a warning, as if the key were not there.
        if (field.value.type() == element_type::NULL_VALUE) continue;
        // One bad count costs only its own entry; the others are still read.
        if (!AsInt64(field.value, count) || count < INT32_MIN || count > INT32_MAX) {
            ++_warnings;
            engine::Log::Warningf("JSON> {}.{}: expected a 32-bit integer, found {}; dropped", PathText(), field.key,
                                  FoundName(N(field.value)));
            continue;
        }
        table.Set(field.key, static_cast<int>(count));
    }
    out = std::move(table);
}
