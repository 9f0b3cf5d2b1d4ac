/*
 * Turns a tagged value into another type by way of one of two common forms: a 128-bit whole number
 * or a double. ChangeType is the hub: it settles none, equal types and text targets first, then
 * branches on the target and, within that, on the kind of the source. Integer and character
 * results end in FromWhole, which checks the range, except where the value is known to fit. Text
 * targets go through ToText, and the small To... helpers skip ChangeType when the kind already
 * matches. No state is kept between calls.
 */
#include "engine/reflect/Convert.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/reflect/Decimal.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/text/Ascii.h"

namespace engine {

namespace {

using i128 = __int128;

// Either type may be null, as for a value that carries no type; the message then says "null" in
// its place. It never returns, so callers need no return or break after it.
[[noreturn]] void InvalidCast(const TypeInfo* from, const TypeInfo* to) {
    throw ReflectError(ReflectError::Kind::InvalidCast,
                       fmt::format("Invalid cast from '{}' to '{}'.", from ? from->FullName() : "null",
                                   to ? to->FullName() : "null"));
}

[[noreturn]] void BadFormat() {
    throw ReflectError(ReflectError::Kind::Format, "Input string was not in a correct format.");
}

// The article is part of the name because the names are put straight into the Overflow sentence.
const char* RangeName(ValueKind k) {
    switch (k) {
        case ValueKind::SByte: return "a signed byte";
        case ValueKind::Byte: return "an unsigned byte";
        case ValueKind::Int16: return "an Int16";
        case ValueKind::UInt16: return "a UInt16";
        case ValueKind::Int32: return "an Int32";
        case ValueKind::UInt32: return "a UInt32";
        case ValueKind::Int64: return "an Int64";
        case ValueKind::UInt64: return "a UInt64";
        case ValueKind::Char: return "a character";
        default: return "the type";
    }
}

[[noreturn]] void Overflow(ValueKind k) {
    throw ReflectError(ReflectError::Kind::Overflow,
                       fmt::format("Value was either too large or too small for {}.", RangeName(k)));
}

// Sets both ends of the range, inclusive. 128 bits are needed because no 64-bit type holds both
// INT64_MIN and UINT64_MAX.
void Limits(ValueKind k, i128& lo, i128& hi) {
    switch (k) {
        case ValueKind::SByte: lo = INT8_MIN; hi = INT8_MAX; return;
        case ValueKind::Byte: lo = 0; hi = UINT8_MAX; return;
        case ValueKind::Int16: lo = INT16_MIN; hi = INT16_MAX; return;
        case ValueKind::UInt16:
        case ValueKind::Char: lo = 0; hi = UINT16_MAX; return;
        case ValueKind::Int32: lo = INT32_MIN; hi = INT32_MAX; return;
        case ValueKind::UInt32: lo = 0; hi = UINT32_MAX; return;
        case ValueKind::Int64: lo = INT64_MIN; hi = INT64_MAX; return;
        case ValueKind::UInt64: lo = 0; hi = UINT64_MAX; return;
        // A kind without a range gets 0 to 0, so both outputs are set on every path.
        default: lo = 0; hi = 0; return;
    }
}

// Relies on the order of ValueKind: the integer kinds must stay together between SByte and UInt64.
// ToEnum and IsWholeKind test the same span.
bool IsIntegerTarget(ValueKind k) { return k >= ValueKind::SByte && k <= ValueKind::UInt64; }

// Gives null for anything but a decimal, so callers use the result both as the test and as the
// access. The pointer comes from the value itself and is not a copy.
const Decimal* AsDecimal(const Value& v) {
    if (v.Kind() == ValueKind::Struct && v.Type() == TypeRegistry::DecimalType()) return static_cast<const Decimal*>(v.Ptr());
    return nullptr;
}

// Make sets `p` to the new copy, so it has to run before `k` is moved into the value together with
// that pointer.
Value DecimalValue(const Decimal& d) {
    Decimal* p;
    KeepAlive k = KeepAlive::Make<Decimal>(p, d);
    return Value::Struct(TypeRegistry::DecimalType(), std::move(k), p);
}

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Gives a view into the same characters; text made up of blanks alone becomes empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
}

// A whole number of text: blanks, an optional sign, decimal digits.
i128 ParseInteger(std::string_view text, ValueKind target) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Catches empty text, blanks alone and a sign with nothing after it.
    if (s.empty()) BadFormat();
    i128 v = 0;
    // Once the number is past every target's range the sum stops growing, but the loop goes on so
    // that a bad character later in the text is still a format error and not an overflow.
    bool big = false;
    for (char c : s) {
        if (c < '0' || c > '9') BadFormat();
        if (!big) {
            v = v * 10 + (c - '0');
            // 2^70 lies above UINT64_MAX, and one more step of times ten from there still fits in
            // 128 bits, so `v` itself cannot overflow.
            if (v > (static_cast<i128>(1) << 70)) big = true;
        }
    }
    // `target` is used for the message alone; the exact range check is left to FromWhole.
    if (big) Overflow(target);
    return negative ? -v : v;
}

// Copies the accepted characters into `clean` while checking the grammar, then lets
// std::from_chars do the conversion. " +1,234.5E3 " becomes "1234.5e3" and gives 1234500.
double ParseReal(std::string_view text) {
    std::string_view s = Trim(text);
    if (EqualsIgnoreCaseAscii(s, "NaN")) return std::nan("");
    if (EqualsIgnoreCaseAscii(s, "Infinity") || EqualsIgnoreCaseAscii(s, "+Infinity")) return INFINITY;
    if (EqualsIgnoreCaseAscii(s, "-Infinity")) return -INFINITY;
    // Validate and drop group separators (they may only stand in the whole part).
    std::string clean;
    size_t i = 0;
    // A plus is skipped and not copied, since std::from_chars takes no leading plus.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean.push_back('-');
        ++i;
    }
    bool digits = false;
    // A comma counts only after a digit, so ",5" fails. The size of the groups is not checked:
    // "1,2,3" reads as 123.
    for (; i < s.size() && ((s[i] >= '0' && s[i] <= '9') || (s[i] == ',' && digits)); ++i)
        if (s[i] != ',') {
            clean.push_back(s[i]);
            digits = true;
        }
    if (i < s.size() && s[i] == '.') {
        clean.push_back('.');
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            clean.push_back(s[i]);
            digits = true;
        }
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass while "." and "-" fail.
    if (!digits) BadFormat();
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
        bool exp = false;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            clean.push_back(s[i]);
            exp = true;
        }
        // An "e" needs at least one digit after it, so "1e" and "1e+" are format errors.
        if (!exp) BadFormat();
    }
    if (i != s.size()) BadFormat();
    double d = 0;
    // std::from_chars does not depend on the locale, and it leaves `d` unchanged when the number
    // is out of range, which is why that case builds its own result below.
    auto [end, ec] = std::from_chars(clean.data(), clean.data() + clean.size(), d);
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range: infinity or zero with the sign, as the runtime's parser gives.
        bool negative = clean[0] == '-';
        size_t e = clean.find('e');
        // A minus after the "e" tells the two cases apart: "1e-400" gives zero, "1e400" infinity.
        // The search starts at the "e" so that the number's own sign is not taken for it.
        bool tiny = e != std::string::npos && clean.find('-', e) != std::string::npos;
        return tiny ? (negative ? -0.0 : 0.0) : (negative ? -INFINITY : INFINITY);
    }
    if (ec != std::errc() || end != clean.data() + clean.size()) BadFormat();
    return d;
}

// Checks the range and builds the value in the target kind. 300 for a Byte fails here, while 255
// passes.
Value FromWhole(i128 v, ValueKind target) {
    i128 lo, hi;
    Limits(target, lo, hi);
    if (v < lo || v > hi) Overflow(target);
    if (target == ValueKind::Char) return Value::Char(static_cast<char16_t>(v));
    // Kept apart from the other integers because Value::Integer takes a signed 64-bit number,
    // which cannot express the upper half of this range.
    if (target == ValueKind::UInt64) return Value::UInt64(static_cast<std::uint64_t>(v));
    return Value::Integer(target, static_cast<std::int64_t>(v));
}

// Rounds before checking, so the rounded number decides: for a Byte, 254.5 becomes 254 and passes,
// 255.5 becomes 256 and overflows, and -0.5 becomes 0 and passes.
Value FromReal(double d, ValueKind target) {
    // Needed first, because each comparison with NaN is false and it would pass the range check
    // below.
    if (std::isnan(d)) Overflow(target);
    double r = Convert::RoundHalfToEven(d);
    i128 lo, hi;
    Limits(target, lo, hi);
    long double lr = r;
    // Keeps infinities and huge numbers away from the cast to i128, which is undefined for a
    // number that does not fit. FromWhole repeats the check exactly, in whole numbers.
    if (lr < static_cast<long double>(lo) || lr > static_cast<long double>(hi)) Overflow(target);
    return FromWhole(static_cast<i128>(lr), target);
}

// The integer of an integer-kind or enumeration value.
i128 WholeOf(const Value& v) {
    ValueKind k = v.Kind();
    if (k == ValueKind::Enum) {
        // An enumeration value without a type is read as signed 64-bit.
        ValueKind u = v.Type() ? v.Type()->EnumUnderlying() : ValueKind::Int64;
        // Read as unsigned so that constants above INT64_MAX stay positive instead of turning
        // negative.
        if (u == ValueKind::UInt64) return static_cast<i128>(v.RawUInt());
        return v.RawInt();
    }
    if (k == ValueKind::Char || k == ValueKind::Byte || k == ValueKind::UInt16 || k == ValueKind::UInt32 ||
        k == ValueKind::UInt64)
        return static_cast<i128>(v.RawUInt());
    return v.RawInt();
}

bool IsWholeKind(ValueKind k) { return (k >= ValueKind::SByte && k <= ValueKind::UInt64) || k == ValueKind::Enum; }

// Expects a code point that is not half of a surrogate pair; ToUtf8 replaces those first. U+20AC
// takes the three-byte form and gives E2 82 AC.
std::string EncodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

// Shortest round-trip digits laid out as the runtime does: plain up to `precision` whole
// digits and down to 0.0001, scientific beyond.
std::string LayOut(const char* sci, int precision) {
    // sci is "d[.ddd]e[+-]xx"
    std::string digits;
    // Splits the text into its sign, its digits without the point, and the power of ten of the
    // first digit: "-1.5e+02" gives negative, "15" and 2.
    const char* p = sci;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    int exp = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    // With precision 15, 1e15 is written "1E+15" and 1e14 in full; 0.0001 has exponent -4 and
    // stays plain, while 0.00001 becomes "1E-05".
    if (exp >= precision || exp < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += exp < 0 ? "E-" : "E+";
        // The exponent has at least two digits, with its sign written separately above.
        out += fmt::format("{:02}", exp < 0 ? -exp : exp);
    } else if (exp < 0) {
        out += "0.";
        // Exponent -3 with digits "15" puts two zeros after the point and gives "0.0015".
        out.append(static_cast<size_t>(-exp - 1), '0');
        out += digits;
    } else {
        size_t whole = static_cast<size_t>(exp) + 1;
        // With exponent 2 the whole part has three digits: "15" is padded to "150", while "12345"
        // is split into "123.45".
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out.append(digits, 0, whole);
            out += '.';
            out.append(digits, whole);
        }
    }
    return out;
}

template <typename F>
std::string FormatReal(F v, int precision) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    char buf[64];
    // std::to_chars writes no terminator, so one byte of the buffer is held back for the zero that
    // LayOut needs to find the end.
    auto r = std::to_chars(buf, buf + sizeof(buf) - 1, v, std::chars_format::scientific);
    *r.ptr = 0;
    return LayOut(buf, precision);
}

}  // namespace

// Does the rounding by hand, without depending on the current floating-point rounding mode. NaN
// and infinities come back unchanged.
double Convert::RoundHalfToEven(double v) {
    if (!std::isfinite(v)) return v;
    const double below = std::floor(v);
    const double fraction = v - below;
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3,
    // which is odd, so it gives -2.
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::string Convert::FormatDouble(double d) { return FormatReal(d, 15); }

std::string Convert::FormatSingle(float f) { return FormatReal(f, 7); }

// `i` must be below the size of `s`. A lead byte whose sequence is cut short or broken gives
// U+FFFD and uses up one byte, so decoding resumes at the very next byte and the loop in ToUtf16
// always advances.
size_t Convert::Utf16Step(std::string_view s, size_t i, char16_t units[2], int& count) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    char32_t c = b[i];
    size_t len = 1;
    if (c >= 0xF8) {
        len = 1;
    } else if (c >= 0xF0) {
        len = 4;
    } else if (c >= 0xE0) {
        len = 3;
    } else if (c >= 0xC0) {
        len = 2;
    }
    if (len > 1 && i + len <= n) {
        // The mask keeps the payload bits of the lead byte: five for a length of 2, four for 3,
        // three for 4.
        char32_t cp = c & (0xFF >> (len + 1));
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            if ((b[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b[i + k] & 0x3F);
        }
        if (ok) {
            if (cp >= 0x10000) {
                // Splits the code point into a surrogate pair: U+1F600 less 0x10000 is 0xF600,
                // whose upper bits give D83D and whose lower ten bits give DE00.
                cp -= 0x10000;
                units[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
                units[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
                count = 2;
            } else {
                units[0] = static_cast<char16_t>(cp);
                count = 1;
            }
            return len;
        }
    }
    // Reached for ASCII, for a stray continuation byte and for a sequence that failed above; ASCII
    // alone keeps its value.
    units[0] = c < 0x80 ? static_cast<char16_t>(c) : u'\uFFFD';
    count = 1;
    return 1;
}

std::u16string Convert::ToUtf16(const std::string& s) {
    std::u16string out;
    // Enough for any input, since a step never gives more units than the bytes it reads.
    out.reserve(s.size());
    char16_t units[2];
    int count;
    for (size_t i = 0; i < s.size();) {
        i += Utf16Step(s, i, units, count);
        out.append(units, static_cast<size_t>(count));
    }
    return out;
}

std::string Convert::ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // Takes a high half together with the low half after it; the extra increment skips the
        // second unit.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone half of a pair has no UTF-8 form
        }
        out += EncodeUtf8(c);
    }
    return out;
}

bool Convert::IsConvertible(const TypeInfo* t) {
    if (!t) return false;
    if (t->IsPrimitive()) return true;
    return t == TypeRegistry::DecimalType() || t == TypeRegistry::StringType();
}

// The order of the tests matters: none has no kind to convert, and text targets come before the
// convertibility check because any value can be turned into text. Failures are thrown as
// InvalidCast when the pair of types is not allowed, Format when a text cannot be read, and
// Overflow when the number does not fit.
Value Convert::ChangeType(const Value& v, const TypeInfo* target) {
    const TypeInfo* from = v.Type();
    // None stays none for a reference type, and for a null target as well; a value type cannot
    // hold it.
    if (v.IsNone()) {
        if (target && target->IsValueType())
            throw ReflectError(ReflectError::Kind::InvalidCast, "Null object cannot be converted to a value type.");
        return Value();
    }
    if (!target) InvalidCast(from, target);
    if (from == target) return v;
    if (target == TypeRegistry::StringType()) return Value::String(ToText(v));

    ValueKind k = v.Kind();
    const Decimal* dec = AsDecimal(v);
    bool sourceOk = v.IsPrimitive() || k == ValueKind::String || k == ValueKind::Enum || dec;
    if (!sourceOk)
        throw ReflectError(ReflectError::Kind::InvalidCast,
                           fmt::format("Unable to cast object of type '{}' to type 'System.IConvertible'.",
                                       from ? from->FullName() : "null"));

    if (target == TypeRegistry::DecimalType()) {
        if (k == ValueKind::Bool) return DecimalValue(Decimal::FromInt64(v.AsBool() ? 1 : 0));
        // Characters convert to and from integers but not to decimals, booleans or reals.
        if (k == ValueKind::Char) InvalidCast(from, target);
        if (IsWholeKind(k)) {
            // A whole number here lies between INT64_MIN and UINT64_MAX, so negative ones fit the
            // signed factory and the rest fit the unsigned one without loss.
            i128 w = WholeOf(v);
            return DecimalValue(w < 0 ? Decimal::FromInt64(static_cast<std::int64_t>(w))
                                      : Decimal::FromUInt64(static_cast<std::uint64_t>(w)));
        }
        if (k == ValueKind::Single) return DecimalValue(Decimal::FromDouble(v.AsSingle()));
        if (k == ValueKind::Double) return DecimalValue(Decimal::FromDouble(v.AsDouble()));
        if (k == ValueKind::String) {
            auto d = Decimal::Parse(v.AsString());
            if (!d) BadFormat();
            return DecimalValue(*d);
        }
        InvalidCast(from, target);
    }

    if (!target->IsPrimitive()) InvalidCast(from, target);
    ValueKind to = target->PrimitiveKind();

    if (to == ValueKind::Bool) {
        switch (k) {
            case ValueKind::Bool: return v;
            // InvalidCast does not return, so control cannot fall into the next case.
            case ValueKind::Char: InvalidCast(from, target);
            case ValueKind::Single: return Value::Bool(v.AsSingle() != 0);
            // NaN differs from zero and so gives true.
            case ValueKind::Double: return Value::Bool(v.AsDouble() != 0);
            case ValueKind::String: {
                std::string_view s = Trim(v.AsString());
                if (EqualsIgnoreCaseAscii(s, "True")) return Value::Bool(true);
                if (EqualsIgnoreCaseAscii(s, "False")) return Value::Bool(false);
                throw ReflectError(ReflectError::Kind::Format,
                                   fmt::format("String '{}' was not recognized as a valid Boolean.", v.AsString()));
            }
            default:
                if (dec) return Value::Bool(!dec->IsZero());
                return Value::Bool(WholeOf(v) != 0);
        }
    }

    if (to == ValueKind::Char) {
        if (k == ValueKind::Char) return v;
        if (k == ValueKind::String) {
            // Counted in UTF-16 units, so a character beyond U+FFFF takes two and fails. The text
            // is not trimmed, which lets a single blank convert to itself.
            std::u16string u = ToUtf16(v.AsString());
            if (u.size() != 1)
                throw ReflectError(ReflectError::Kind::Format, "String must be exactly one character long.");
            return Value::Char(u[0]);
        }
        if (IsWholeKind(k)) return FromWhole(WholeOf(v), ValueKind::Char);
        InvalidCast(from, target);
    }

    if (IsIntegerTarget(to)) {
        switch (k) {
            case ValueKind::Bool: return Value::Integer(to, v.AsBool() ? 1 : 0);
            case ValueKind::Single: return FromReal(v.AsSingle(), to);
            case ValueKind::Double: return FromReal(v.AsDouble(), to);
            // Takes whole numbers alone: "12" converts, while "12.0" and "1e3" are format errors.
            case ValueKind::String: return FromWhole(ParseInteger(v.AsString(), to), to);
            default:
                if (dec) {
                    std::int64_t i;
                    std::uint64_t u;
                    // Both calls round half to even. The unsigned one is tried second, for
                    // decimals from 2^63 to 2^64-1; whatever fits neither is out of range for
                    // every target.
                    if (dec->ToInt64(i)) return FromWhole(i, to);
                    if (dec->ToUInt64(u)) return FromWhole(static_cast<i128>(u), to);
                    Overflow(to);
                }
                return FromWhole(WholeOf(v), to);
        }
    }

    // Reals.
    double d = 0;
    switch (k) {
        case ValueKind::Bool: d = v.AsBool() ? 1 : 0; break;
        case ValueKind::Char: InvalidCast(from, target);
        case ValueKind::Single:
            if (to == ValueKind::Single) return v;
            d = v.AsSingle();
            break;
        case ValueKind::Double: d = v.AsDouble(); break;
        case ValueKind::String: d = ParseReal(v.AsString()); break;
        default:
            if (dec) {
                d = dec->ToDouble();
            } else {
                i128 w = WholeOf(v);
                d = static_cast<double>(w);
                // Goes from the whole number to float in one step. By way of double, 2^60 + 2^36 +
                // 1 would first lose its last 1 and then round as an exact half down to 2^60,
                // where the right float is 2^60 + 2^37.
                if (to == ValueKind::Single) return Value::Single(static_cast<float>(w));
            }
    }
    if (to == ValueKind::Single) return Value::Single(static_cast<float>(d));
    return Value::Double(d);
}

// Tries the cheap paths first, then the general range check, and leaves targets that are neither
// integers nor characters to ChangeType.
Value Convert::IntegerTo(const Value& v, ValueKind to) {
    ValueKind from = v.Kind();
    if (from == to) return v;
    // The usual ones: 64 and 32 bits, from a kind that holds its value in 64 signed bits.
    if (from != ValueKind::UInt64) {
        // UInt64 is kept out because a number above INT64_MAX would read as negative here.
        std::int64_t x = v.RawInt();
        if (to == ValueKind::Int32 && x >= INT32_MIN && x <= INT32_MAX) return Value::Int32(static_cast<std::int32_t>(x));
        if (to == ValueKind::Int64) return Value::Int64(x);
    }
    // Also reached by a number that failed the Int32 test above, so that FromWhole throws the
    // overflow.
    if (IsIntegerTarget(to) || to == ValueKind::Char) return FromWhole(WholeOf(v), to);
    return ChangeType(v, TypeRegistry::Primitive(to));
}

// A value that is already a boolean skips ChangeType, as the matching kinds do in the three
// functions below.
bool Convert::ToBoolean(const Value& v) {
    if (v.IsNone()) return false;
    if (v.Kind() == ValueKind::Bool) return v.AsBool();
    return ChangeType(v, TypeRegistry::Primitive(ValueKind::Bool)).AsBool();
}

std::int64_t Convert::ToInt64(const Value& v) {
    if (v.IsNone()) return 0;
    if (v.Kind() == ValueKind::Int64) return v.RawInt();
    return ChangeType(v, TypeRegistry::Primitive(ValueKind::Int64)).RawInt();
}

std::int32_t Convert::ToInt32(const Value& v) {
    if (v.IsNone()) return 0;
    if (v.Kind() == ValueKind::Int32) return static_cast<std::int32_t>(v.RawInt());
    // The narrowing loses nothing, since ChangeType has already checked the Int32 range.
    return static_cast<std::int32_t>(ChangeType(v, TypeRegistry::Primitive(ValueKind::Int32)).RawInt());
}

double Convert::ToDouble(const Value& v) {
    if (v.IsNone()) return 0;
    if (v.Kind() == ValueKind::Double) return v.AsDouble();
    return ChangeType(v, TypeRegistry::Primitive(ValueKind::Double)).AsDouble();
}

// The number is not checked against the type's constants; ToText writes one without a name as
// digits. A UInt64 above INT64_MAX is stored by its 64-bit pattern, which WholeOf reads back as
// unsigned.
Value Convert::ToEnum(const TypeInfo* enumType, const Value& v) {
    ValueKind k = v.Kind();
    if (k == ValueKind::Enum || (k >= ValueKind::SByte && k <= ValueKind::UInt64))
        return Value::Enum(enumType, static_cast<std::int64_t>(WholeOf(v)));
    InvalidCast(v.Type(), enumType);
}

std::string Convert::ToText(const Value& v) {
    switch (v.Kind()) {
        case ValueKind::None: return "";
        case ValueKind::Bool: return v.AsBool() ? "True" : "False";
        // Half of a surrogate pair on its own comes out as U+FFFD, by way of ToUtf8.
        case ValueKind::Char: return ToUtf8(std::u16string(1, v.AsChar()));
        case ValueKind::SByte:
        case ValueKind::Int16:
        case ValueKind::Int32:
        case ValueKind::Int64: return fmt::format("{}", v.RawInt());
        case ValueKind::Byte:
        case ValueKind::UInt16:
        case ValueKind::UInt32:
        case ValueKind::UInt64: return fmt::format("{}", v.RawUInt());
        case ValueKind::Single: return FormatSingle(v.AsSingle());
        case ValueKind::Double: return FormatDouble(v.AsDouble());
        case ValueKind::String: return v.AsString();
        case ValueKind::Enum: {
            if (const TypeInfo* t = v.Type()) {
                // When several constants share a number, the first one listed gives the name.
                for (const auto& [name, value] : t->EnumConstants())
                    if (value == v.RawInt()) return name;
            }
            return fmt::format("{}", v.RawInt());
        }
        case ValueKind::Type: return v.AsType() ? v.AsType()->FullName() : "";
        case ValueKind::Struct:
        case ValueKind::Object: break;
    }
    const TypeInfo* t = v.Type();
    if (!t) return "";
    // The nearest type up the base chain that has a text function wins, and it comes before any
    // ToString method.
    for (const TypeInfo* s = t; s; s = s->Base())
        if (s->TextOf()) return s->TextOf()(v);
    for (const MethodInfo* m : t->MethodsNamed("ToString"))
        if (!m->isStatic && m->params.empty() && m->returnType.Get() == TypeRegistry::StringType()) {
            // Runs the object's own method, so whatever that method does or throws happens here; a
            // result that is not a string counts as empty text.
            Value r = m->Call(v, {});
            return r.Kind() == ValueKind::String ? r.AsString() : "";
        }
    return t->FullName();
}

}  // namespace engine
