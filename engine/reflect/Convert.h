#pragma once
// The standard conversions between the convertible types (booleans, characters, the integer
// and real types, decimals and texts), with range checks: reals round half to even on their
// way to integers, texts are parsed in the invariant culture, a value out of range fails.
// Failures are ReflectErrors with the usual texts ("Value was either too large or too small
// for an Int32.").
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine {

class TypeInfo;

class Convert {
public:
    // Booleans, characters, the integer and real types, decimals and texts.
    static bool IsConvertible(const TypeInfo* type);
    // The standard conversion of a convertible value (an enumeration counts as its integer) to a
    // convertible type.
    static Value ChangeType(const Value& v, const TypeInfo* target);
    // The same for an integer or character value and a primitive kind, without the lookups.
    static Value IntegerTo(const Value& v, ValueKind target);

    // None gives false; a number gives whether it is not zero; a text "True" or "False" in any
    // letter case, blanks around allowed. Anything else fails.
    static bool ToBoolean(const Value& v);
    // None gives 0; a boolean 1 or 0; a character its code; reals round half to even.
    static std::int64_t ToInt64(const Value& v);
    static std::int32_t ToInt32(const Value& v);
    // None gives 0; a character fails.
    static double ToDouble(const Value& v);

    // The enumeration value of `enumType` for an integer or another enumeration value.
    static Value ToEnum(const TypeInfo* enumType, const Value& v);

    // A value's default text: "True"/"False", numbers in the invariant culture (the shortest
    // text that reads back the same), an enumeration's constant name, a type's full name, an
    // object's ToString or its type's full name; none gives "".
    static std::string ToText(const Value& v);
    static std::string FormatDouble(double d);
    static std::string FormatSingle(float f);

    static double RoundHalfToEven(double v);
    // UTF-8 text and UTF-16 code units.
    static std::u16string ToUtf16(const std::string& s);
    // One step of ToUtf16 at byte `i`: the bytes it reads; the one or two code units it gives
    // go to `units`, their number to `count`.
    static size_t Utf16Step(std::string_view s, size_t i, char16_t units[2], int& count);
    static std::string ToUtf8(std::u16string_view s);
};

}  // namespace engine
