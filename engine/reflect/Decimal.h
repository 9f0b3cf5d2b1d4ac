#pragma once
// A decimal number as scripts know it: a 96-bit whole number scaled by a power of ten from
// 0 to 28, with its sign. Results round half to even where digits must be dropped; results
// that do not fit fail with a ReflectError (overflow, division by zero).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Decimal {
public:
    Decimal() = default;
    static Decimal FromInt64(std::int64_t v);
    static Decimal FromUInt64(std::uint64_t v);
    // Rounded to 15 significant digits, as doubles convert to decimals; fails out of range.
    static Decimal FromDouble(double v);
    // Invariant text: optional blanks and sign, digits with an optional point and exponent.
    static std::optional<Decimal> Parse(std::string_view text);

    double ToDouble() const;
    // Rounded half to even to a whole number; false when it does not fit 64 bits.
    bool ToInt64(std::int64_t& out) const;
    bool ToUInt64(std::uint64_t& out) const;
    // The digits with the scale kept ("1.50").
    std::string ToString() const;

    bool IsZero() const { return _mantissa == 0; }
    bool IsNegative() const { return _negative && _mantissa != 0; }
    int Scale() const { return _scale; }

    static Decimal Add(const Decimal& a, const Decimal& b);
    static Decimal Subtract(const Decimal& a, const Decimal& b);
    static Decimal Multiply(const Decimal& a, const Decimal& b);
    static Decimal Divide(const Decimal& a, const Decimal& b);
    static Decimal Remainder(const Decimal& a, const Decimal& b);
    static Decimal Negate(const Decimal& a);
    static int Compare(const Decimal& a, const Decimal& b);

    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }

private:
    unsigned __int128 _mantissa = 0;  // below 2^96
    std::uint8_t _scale = 0;
    bool _negative = false;

    friend struct DecimalMath;
};

}  // namespace engine
