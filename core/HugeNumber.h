#pragma once
// An amount of coins with no upper bound: mantis x 1000^exponent. Every operation leaves it
// normalised: 1 <= |mantis| < 1000, or exponent 0 with any smaller mantissa (fractions and
// negatives included); zero is (0, 0). A plain value: nothing here allocates except the texts.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class HugeNumber {
public:
    // The suffixes of the exponents 1 to 5: thousand, million, billion, trillion, quadrillion.
    static constexpr std::string_view powerSymbols = "kmbtq";

    double mantis = 0.0;         // "m" in the save
    std::uint64_t exponent = 0;  // "e" in the save: the power of 1000

    HugeNumber() = default;
    // Implicit, so plain amounts read as they are written: price * 2, balance >= 0.
    HugeNumber(double value) : mantis(value) { Reduce(); }
    HugeNumber(double newMantis, std::uint64_t newExponent) : mantis(newMantis), exponent(newExponent) { Reduce(); }

    void Set(double value) { *this = HugeNumber(value); }
    void Set(double newMantis, std::uint64_t newExponent) { *this = HugeNumber(newMantis, newExponent); }
    // The exact text form "m#e"; false, with nothing changed, when the text is not one.
    bool Set(std::string_view preciseString);
    // The exact text form "m#e" in the current culture; none, with a warning, when it is not one.
    static std::optional<HugeNumber> FromString(std::string_view preciseString);

    // Brings the pair back to its normal form. A NaN mantissa is zero, an infinite one the largest
    // amount of its sign; the work is bounded by the double's range, never by the exponent.
    void Reduce();

    // The largest amount (of either sign) there is: what overflowing results saturate to.
    static HugeNumber Largest(bool negative = false);

    static HugeNumber Add(const HugeNumber& a, const HugeNumber& b);
    // Meant for a >= b; otherwise the result is the negative difference.
    static HugeNumber Sub(const HugeNumber& a, const HugeNumber& b);
    static HugeNumber Multiply(const HugeNumber& a, const HugeNumber& b);
    // b must not be zero: a / 0 saturates to the largest amount, 0 / 0 is 0.
    static HugeNumber Divivde(const HugeNumber& a, const HugeNumber& b);

    // this / b as a plain double.
    double Ratio(const HugeNumber& b) const;
    double ToLossyDouble() const;
    // Rounded half to even; clamped to the 64-bit range.
    std::int64_t ToLossyLong() const;

    // -1, 0 or 1. Exponent first, then the mantissa, exactly; a negative amount is below every
    // positive one.
    int CompareTo(const HugeNumber& b) const {
        const int sign = Sign(mantis);
        const int otherSign = Sign(b.mantis);
        if (sign != otherSign) {
            return sign < otherSign ? -1 : 1;
        }
        if (exponent != b.exponent) {
            const int byExponent = exponent < b.exponent ? -1 : 1;
            return sign < 0 ? -byExponent : byExponent;
        }
        return mantis < b.mantis ? -1 : (b.mantis < mantis ? 1 : 0);
    }

    // One decimal when the exponent is above 0, a whole number otherwise; halves to even.
    void Round();
    // A whole mantissa, halves to even, whatever the exponent.
    void RoundNoDecimal();
    HugeNumber Rounded() const {
        HugeNumber copy = *this;
        copy.Round();
        return copy;
    }

    // The text of money counters and price labels: ToString(1, true).
    std::string ToString() const { return ToString(1, true); }
    // The mantissa floored to `decimals` places and the suffix ("1.2k"); below a thousand with
    // noDecimalunderThousand, the whole number rounded halves to even ("4").
    std::string ToString(int decimals, bool noDecimalunderThousand) const;
    // "", "k" .. "q", then "A" .. "Z", "AA" .. "ZZ", "AAA" ...
    static std::string ExponentString(std::uint64_t exp);
    // Up to `powers` thousands moved into the mantissa, its whole digits grouped by three:
    // 1.5 x 1000^3 with 2 powers is "1,500,000k".
    std::string ToLongString(int powers) const;
    // The exact text form: mantissa, "#", exponent ("1.5#3" is 1.5 x 1000^3).
    std::string ToPreciseString() const;

    friend HugeNumber operator+(const HugeNumber& a, const HugeNumber& b) { return Add(a, b); }
    friend HugeNumber operator-(const HugeNumber& a, const HugeNumber& b) { return Sub(a, b); }
    friend HugeNumber operator*(const HugeNumber& a, const HugeNumber& b) { return Multiply(a, b); }
    friend HugeNumber operator/(const HugeNumber& a, const HugeNumber& b) { return Divivde(a, b); }
    HugeNumber& operator+=(const HugeNumber& b) { return *this = Add(*this, b); }
    HugeNumber& operator-=(const HugeNumber& b) { return *this = Sub(*this, b); }
    HugeNumber& operator*=(const HugeNumber& b) { return *this = Multiply(*this, b); }
    HugeNumber& operator/=(const HugeNumber& b) { return *this = Divivde(*this, b); }

    friend bool operator==(const HugeNumber& a, const HugeNumber& b) {
        return a.exponent == b.exponent && a.mantis == b.mantis;
    }
    friend bool operator!=(const HugeNumber& a, const HugeNumber& b) { return !(a == b); }
    friend bool operator<(const HugeNumber& a, const HugeNumber& b) { return a.CompareTo(b) < 0; }
    friend bool operator<=(const HugeNumber& a, const HugeNumber& b) { return a.CompareTo(b) <= 0; }
    friend bool operator>(const HugeNumber& a, const HugeNumber& b) { return a.CompareTo(b) > 0; }
    friend bool operator>=(const HugeNumber& a, const HugeNumber& b) { return a.CompareTo(b) >= 0; }

private:
    static int Sign(double value) { return (value > 0.0) - (value < 0.0); }
};

// The save form {"m": mantissa, "e": exponent}. Reading never fails: a value that is not an object
// is left as it was; a missing or non-numeric "m" is 0; "e" is clamped to a whole number in
// range; the pair is then normalised. Each repair is logged.
void to_json(nlohmann::json& json, const HugeNumber& value);
void from_json(const nlohmann::json& json, HugeNumber& value);
void to_json(nlohmann::ordered_json& json, const HugeNumber& value);
void from_json(const nlohmann::ordered_json& json, HugeNumber& value);
