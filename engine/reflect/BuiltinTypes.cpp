// The registry's own types: the primitives and texts with their common members, decimals with
// their operators, the console, maths and debug-log statics. Registered once, before anything
// else, when the registry is first used.
#include <cctype>
#include <climits>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/Collections.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Decimal.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/RunBudget.h"

namespace engine {

void RegisterCoreTypes();  // TypeInfo.cpp
void RegisterMathTypes();  // MathTypes.cpp

namespace {

// Empty tags: each gives the registry a distinct C++ type to attach a set of static methods to.
struct SystemConsole {};
struct SystemMath {};
struct EngineDebug {};

// Texts are UTF-8 and their indexes count UTF-16 code units. These walk the bytes as far as
// they must, eight at a time through ASCII, without a converted copy, and charge the running
// script for the bytes walked.

struct UnitCursor {
    // Both fields describe one position, the start of a character: in "é1" the digit is at byte 2
    // and unit 1.
    size_t byte = 0;
    long unit = 0;
};

// Moves on until the step holding unit `target` (or the end): `at.unit` <= target after it.
UnitCursor Advance(std::string_view s, long target) {
    UnitCursor at;
    const size_t n = s.size();
    char16_t units[2];
    int count;
    while (at.byte < n) {
        // Both limits matter: eight bytes must be left to read, and eight units must fit before
        // the target, since each ASCII byte is one unit and the block is skipped whole.
        while (at.byte + 8 <= n && at.unit + 8 <= target) {
            std::uint64_t word;
            // Copied rather than read through a cast pointer, because the position need not be
            // aligned for a 64-bit load.
            std::memcpy(&word, s.data() + at.byte, 8);
            // A high bit set in one of the eight bytes means a character beyond ASCII. The code
            // below then takes one step, and the outer loop tries whole blocks again.
            if (word & 0x8080808080808080ull) break;
            at.byte += 8;
            at.unit += 8;
        }
        // The block loop may have stopped exactly at the end or at the target, so both are tested
        // again before a byte is read.
        if (at.byte >= n || at.unit >= target) break;
        // For ASCII the comma expression sets count to 1 and yields a length of 1, which avoids
        // the decoder. Otherwise Utf16Step returns the bytes to skip and sets count to the units
        // they make.
        size_t len = static_cast<unsigned char>(s[at.byte]) < 0x80 ? (count = 1, 1) : Convert::Utf16Step(s, at.byte, units, count);
        // A character of two units is not split: with target 1 and an emoji at the start, the
        // cursor stays at byte 0, unit 0.
        if (at.unit + count > target) break;
        at.byte += len;
        at.unit += count;
    }
    RunBudget::ChargeWork(at.byte);
    return at;
}

// The target lies beyond the end of the text, so the walk covers all of it and the units passed
// are its length.
int Length16(std::string_view s) { return static_cast<int>(Advance(s, LONG_MAX).unit); }

[[noreturn]] void OutOfRange(const char* what) {
    throw ReflectError(ReflectError::Kind::Argument, std::string(what) + " was out of range.");
}

// The byte offset where unit `index` starts (the text's length at its end); npos when it falls
// inside a surrogate pair or past the end.
size_t ByteOfUnit(const std::string& s, long index) {
    // Advance stops short of an index inside a pair or past the end, so a unit that differs from
    // the index reveals both cases. A negative index also fails, as the cursor stays at 0.
    UnitCursor at = Advance(s, index);
    return at.unit == index ? at.byte : std::string::npos;
}

// Cuts the UTF-8 bytes directly when both bounds fall on character starts, and goes through a
// UTF-16 copy otherwise. For "añb" with start 1 and length 1, the bounds are bytes 1 and 3, which
// gives the two bytes of "ñ".
std::string Substring(const std::string& s, int start, int length) {
    if (start < 0) OutOfRange("startIndex");
    size_t from = ByteOfUnit(s, start);
    // A negative length skips the direct cut and reaches the checks below, which choose the error
    // to raise.
    if (from != std::string::npos && length >= 0) {
        // The start is widened before the addition, so the sum is not computed as int.
        size_t to = ByteOfUnit(s, static_cast<long>(start) + length);
        if (to != std::string::npos) {
            RunBudget::ChargeWork(to - from);
            return s.substr(from, to - from);
        }
    }
    // A bound inside a surrogate pair, or past the end: as UTF-16 would cut it.
    std::u16string u = Convert::ToUtf16(s);
    RunBudget::ChargeWork(s.size());
    // Start is tested before length because the overload without a length passes the units left
    // after start. For "abc" from 5 that is -2, and the error should name startIndex rather than
    // length.
    if (start > static_cast<int>(u.size())) OutOfRange("startIndex");
    if (length < 0 || start + static_cast<long>(length) > static_cast<long>(u.size())) OutOfRange("length");
    return Convert::ToUtf8(std::u16string_view(u).substr(static_cast<size_t>(start), static_cast<size_t>(length)));
}

char16_t UnitAt(const std::string& s, int index) {
    if (index >= 0) {
        UnitCursor at = Advance(s, index);
        if (at.byte < s.size()) {
            // An ASCII byte is its own UTF-16 unit, so it is stored here without decoding; other
            // bytes are overwritten by the Utf16Step call.
            char16_t units[2] = {static_cast<char16_t>(static_cast<unsigned char>(s[at.byte])), 0};
            int count = 1;
            if (units[0] >= 0x80) Convert::Utf16Step(s, at.byte, units, count);
            // The place within the character the cursor stopped at: 0 for a single unit or the
            // first half of a pair, 1 for the second half. With an emoji at the start, index 1
            // leaves the cursor at unit 0 and k is 1.
            long k = index - at.unit;
            if (k < count) return units[k];
        }
    }
    throw ReflectError(ReflectError::Kind::Argument, "Index was outside the bounds of the array.");
}

// Index in UTF-16 units of the first occurrence, or -1.
int IndexOf(const std::string& s, const std::string& part) {
    RunBudget::ChargeWork(s.size());
    // Searching bytes is enough, since valid UTF-8 text cannot match from the middle of a
    // character. An empty part is found at 0.
    size_t at = s.find(part);
    if (at == std::string::npos) return -1;
    // Turns the byte offset into units by measuring the text before the match: "b" in "ñb" is
    // found at byte 2 and reported as 1.
    return Length16(std::string_view(s).substr(0, at));
}

// Applies f to each byte of its own copy of the text. In the C locale toupper and tolower change
// only ASCII letters, so the bytes of longer characters pass through and the length stays the
// same.
template <typename F>
std::string MapAscii(std::string s, F f) {
    RunBudget::ChargeWork(s.size());
    // The ctype functions take an int in the unsigned char range; a plain char may be negative for
    // bytes from 0x80 up, hence the cast.
    for (char& c : s) c = static_cast<char>(f(static_cast<unsigned char>(c)));
    return s;
}

// A scan of a text, charged to the running script.
const std::string& Scanned(const std::string& s) {
    // Handing the argument back lets the charge sit inside the expression that does the scan.
    RunBudget::ChargeWork(s.size());
    return s;
}

void RegisterText() {
    Reflect<std::string>("System.String")
        .Indexer([](std::string& s, int i) -> char16_t { return UnitAt(s, i); })
        .InstanceMethod("Substring", [](const std::string& s, int start) { return Substring(s, start, Length16(s) - start); },
                        {"startIndex"})
        .InstanceMethod("Substring", [](const std::string& s, int start, int length) { return Substring(s, start, length); },
                        {"startIndex", "length"})
        .InstanceMethod("Contains", [](const std::string& s, const std::string& p) { return Scanned(s).find(p) != std::string::npos; },
                        {"value"})
        .InstanceMethod("StartsWith", [](const std::string& s, const std::string& p) { return s.rfind(Scanned(p), 0) == 0; }, {"value"})
        .InstanceMethod("EndsWith",
                        [](const std::string& s, const std::string& p) {
                            // The size test must come first: with a longer suffix the subtraction
                            // would wrap round to a huge offset. It also means a suffix that
                            // cannot fit is not charged.
                            return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), Scanned(p)) == 0;
                        },
                        {"value"})
        .InstanceMethod("IndexOf", [](const std::string& s, const std::string& p) { return IndexOf(s, p); }, {"value"})
        .InstanceMethod("Replace",
                        [](const std::string& s, const std::string& from, const std::string& to) {
                            // An empty pattern would match at the same offset on each pass of the
                            // loop below, which would then never end.
                            if (from.empty()) throw ReflectError(ReflectError::Kind::Argument, "String cannot be of zero length.");
                            std::string out;
                            Scanned(s);
                            size_t at = 0;
                            // Matches are taken left to right without overlap, and inserted text
                            // is not searched again: replacing "aa" with "b" in "aaa" gives "ba".
                            for (size_t hit; (hit = s.find(from, at)) != std::string::npos; at = hit + from.size()) {
                                out.append(s, at, hit - at);
                                out += to;
                                // Charged per match, because many short matches with a long
                                // replacement can make the result far larger than the source.
                                AllocationBudget::Charge(to.size());
                            }
                            out.append(s, at);
                            return out;
                        },
                        {"oldValue", "newValue"})
        .InstanceMethod("ToUpper", [](const std::string& s) { return MapAscii(s, ::toupper); })
        .InstanceMethod("ToLower", [](const std::string& s) { return MapAscii(s, ::tolower); })
        .InstanceMethod("Trim",
                        [](const std::string& s) {
                            size_t b = Scanned(s).find_first_not_of(" \t\r\n\v\f");
                            // A text that is blank throughout, or empty, has no first character to
                            // keep; without this return substr would be given npos as its start
                            // and throw.
                            if (b == std::string::npos) return std::string();
                            size_t e = s.find_last_not_of(" \t\r\n\v\f");
                            // Both ends are inclusive, hence the 1: for "  ab " b is 2 and e is 3,
                            // so two bytes are kept.
                            return s.substr(b, e - b + 1);
                        })
        .InstanceMethod("ToString", [](const std::string& s) { return s; })
        .Method("IsNullOrEmpty", [](const Value& v) { return v.IsNone() || (v.Kind() == ValueKind::String && v.AsString().empty()); },
                {"value"});
    // Length is added by hand as a property with a getter and no setter. The registry hands its
    // types out as const, so the cast is what allows a member to be added.
    TypeInfo& text = const_cast<TypeInfo&>(*TypeRegistry::StringType());
    FieldInfo length;
    length.name = "Length";
    length.flags = Scripts;
    length.isProperty = true;
    length.valueType = TypeRef(TypeRegistry::Primitive(ValueKind::Int32));
    // The length is not stored: each read walks the whole text and is charged for it, so a script
    // loop that tests Length on every pass pays for a full walk each time.
    length.get = [](void* obj, const Value&) { return Value::Int32(Length16(*static_cast<std::string*>(obj))); };
    text.AddField(std::move(length));
}

template <typename I>
void RegisterNumber(const char* name) {
    // Static because the registry is given the addresses of these constants, which must outlive
    // this call. Each number type has its own pair.
    static const I max = std::numeric_limits<I>::max();
    // For floating types min() is the smallest positive normal value, so lowest() is needed to get
    // the most negative one; for integers the two agree.
    static const I min = std::numeric_limits<I>::lowest();
    Reflect<I>(name)
        .StaticField("MaxValue", &max)
        .StaticField("MinValue", &min)
        .Method("Parse",
                [](const std::string& s) { return ValueTraits<I>::Unbox(Convert::ChangeType(Value::String(s), TypeOf<I>())); },
                {"s"});
}

void RegisterDecimal() {
    using D = const Decimal&;
    // The six comparison operators share one three-way Compare, so they cannot disagree about the
    // order of two values.
    Reflect<Decimal>("System.Decimal")
        .ValueType()
        .Method("op_Addition", [](D a, D b) { return Decimal::Add(a, b); }, {"d1", "d2"})
        .Method("op_Subtraction", [](D a, D b) { return Decimal::Subtract(a, b); }, {"d1", "d2"})
        .Method("op_Multiply", [](D a, D b) { return Decimal::Multiply(a, b); }, {"d1", "d2"})
        .Method("op_Division", [](D a, D b) { return Decimal::Divide(a, b); }, {"d1", "d2"})
        .Method("op_Modulus", [](D a, D b) { return Decimal::Remainder(a, b); }, {"d1", "d2"})
        .Method("op_Equality", [](D a, D b) { return Decimal::Compare(a, b) == 0; }, {"d1", "d2"})
        .Method("op_Inequality", [](D a, D b) { return Decimal::Compare(a, b) != 0; }, {"d1", "d2"})
        .Method("op_LessThan", [](D a, D b) { return Decimal::Compare(a, b) < 0; }, {"d1", "d2"})
        .Method("op_GreaterThan", [](D a, D b) { return Decimal::Compare(a, b) > 0; }, {"d1", "d2"})
        .Method("op_LessThanOrEqual", [](D a, D b) { return Decimal::Compare(a, b) <= 0; }, {"d1", "d2"})
        .Method("op_GreaterThanOrEqual", [](D a, D b) { return Decimal::Compare(a, b) >= 0; }, {"d1", "d2"})
        .Method("Parse",
                [](const std::string& s) {
                    auto d = Decimal::Parse(s);
                    // Decimal::Parse reports bad text through an empty result; here it becomes an
                    // error of the Format kind.
                    if (!d) throw ReflectError(ReflectError::Kind::Format, "Input string was not in a correct format.");
                    return *d;
                },
                {"s"});
    // Sets how a decimal is turned into text. The cast relies on the value's pointer leading to a
    // Decimal.
    const_cast<TypeInfo&>(*TypeRegistry::DecimalType()).SetTextOf([](const Value& v) {
        return static_cast<const Decimal*>(v.Ptr())->ToString();
    });
}

void RegisterObject() {
    // The receiver is taken as a Value rather than a concrete C++ type, so the two methods do not
    // depend on what it holds.
    Reflect<Value>("System.Object")
        .InstanceMethod("ToString", [](Value& self) { return Convert::ToText(self); })
        .InstanceMethod("Equals", [](Value& self, const Value& other) { return Value::Equals(self, other); }, {"obj"});
}

// A line a script writes, within its run's share of the log.
void Write(LogLevel level, const Value& v) {
    // Asked before the conversion, so a run that has used up its share spends no work on building
    // a text that would be dropped.
    if (!RunBudget::MayLog()) return;
    Log::Write(level, Convert::ToText(v));
}

void RegisterStatics() {
    // Write and WriteLine end in the same call, so Write does not continue an earlier line: each
    // call makes its own log entry.
    Reflect<SystemConsole>("System.Console")
        .Method("WriteLine", [](const Value& v) { Write(LogLevel::Info, v); }, {"value"})
        .Method("WriteLine", []() { Write(LogLevel::Info, Value()); })
        .Method("Write", [](const Value& v) { Write(LogLevel::Info, v); }, {"value"});
    Reflect<EngineDebug>("Engine.Debug")
        .Method("Log", [](const Value& v) { Write(LogLevel::Info, v); }, {"message"})
        .Method("LogWarning", [](const Value& v) { Write(LogLevel::Warning, v); }, {"message"})
        .Method("LogError", [](const Value& v) { Write(LogLevel::Error, v); }, {"message"});
    // Static for the same reason as the number limits: the registry is given their addresses.
    static const double pi = M_PI;
    static const double e = M_E;
    // Separate integer overloads keep large 64-bit values exact, which a double could not. In the
    // double forms of Max and Min a NaN on either side wins: a is tested for it, and a NaN in b
    // makes the comparison false, which selects b.
    Reflect<SystemMath>("System.Math")
        .StaticField("PI", &pi)
        .StaticField("E", &e)
        .Method("Abs", [](std::int32_t v) {
            // -2147483648 has no positive counterpart in 32 bits, where the maximum is 2147483647,
            // and negating it would be undefined behaviour.
            if (v == std::numeric_limits<std::int32_t>::min())
                throw ReflectError(ReflectError::Kind::Overflow, "Negating the minimum value of a twos complement number is invalid.");
            return v < 0 ? -v : v;
        }, {"value"})
        .Method("Abs", [](std::int64_t v) {
            if (v == std::numeric_limits<std::int64_t>::min())
                throw ReflectError(ReflectError::Kind::Overflow, "Negating the minimum value of a twos complement number is invalid.");
            return v < 0 ? -v : v;
        }, {"value"})
        .Method("Abs", [](double v) { return std::fabs(v); }, {"value"})
        .Method("Max", [](std::int32_t a, std::int32_t b) { return a > b ? a : b; }, {"val1", "val2"})
        .Method("Max", [](std::int64_t a, std::int64_t b) { return a > b ? a : b; }, {"val1", "val2"})
        .Method("Max", [](double a, double b) { return std::isnan(a) || a > b ? a : b; }, {"val1", "val2"})
        .Method("Min", [](std::int32_t a, std::int32_t b) { return a < b ? a : b; }, {"val1", "val2"})
        .Method("Min", [](std::int64_t a, std::int64_t b) { return a < b ? a : b; }, {"val1", "val2"})
        .Method("Min", [](double a, double b) { return std::isnan(a) || a < b ? a : b; }, {"val1", "val2"})
        .Method("Floor", [](double v) { return std::floor(v); }, {"d"})
        .Method("Ceiling", [](double v) { return std::ceil(v); }, {"a"})
        .Method("Round", [](double v) { return Convert::RoundHalfToEven(v); }, {"a"})
        .Method("Truncate", [](double v) { return std::trunc(v); }, {"d"})
        .Method("Sqrt", [](double v) { return std::sqrt(v); }, {"d"})
        .Method("Pow", [](double x, double y) { return std::pow(x, y); }, {"x", "y"})
        .Method("Exp", [](double v) { return std::exp(v); }, {"d"})
        .Method("Log", [](double v) { return std::log(v); }, {"d"})
        .Method("Log10", [](double v) { return std::log10(v); }, {"d"})
        .Method("Sin", [](double v) { return std::sin(v); }, {"a"})
        .Method("Cos", [](double v) { return std::cos(v); }, {"d"})
        .Method("Tan", [](double v) { return std::tan(v); }, {"a"})
        .Method("Atan2", [](double y, double x) { return std::atan2(y, x); }, {"y", "x"})
        .Method("Sign", [](double v) {
            // NaN fails both comparisons below and would come out as 0, so it is refused first.
            if (std::isnan(v)) throw ReflectError(ReflectError::Kind::InvalidOperation, "Function does not accept floating point Not-a-Number values.");
            return v > 0 ? 1 : (v < 0 ? -1 : 0);
        }, {"value"});
}

}  // namespace

// Runs the core registration before the steps that look types up in the registry. RegisterText
// already asks for the Int32 type before RegisterNumber has handled it, so that lookup must not
// depend on the later call.
void RegisterBuiltinTypes() {
    RegisterCoreTypes();
    Collections::RegisterTypes();
    RegisterObject();
    RegisterText();
    // Adds the limits and Parse for the integer and floating types.
    RegisterNumber<std::int8_t>("System.SByte");
    RegisterNumber<std::uint8_t>("System.Byte");
    RegisterNumber<std::int16_t>("System.Int16");
    RegisterNumber<std::uint16_t>("System.UInt16");
    RegisterNumber<std::int32_t>("System.Int32");
    RegisterNumber<std::uint32_t>("System.UInt32");
    RegisterNumber<std::int64_t>("System.Int64");
    RegisterNumber<std::uint64_t>("System.UInt64");
    RegisterNumber<float>("System.Single");
    RegisterNumber<double>("System.Double");
    RegisterDecimal();
    RegisterStatics();
    RegisterMathTypes();
}

}  // namespace engine
