/*
 * Does the arithmetic, rounding, text and JSON conversion of amounts held as a mantissa times a
 * power of 1000. The operations first compute a raw mantissa and exponent and then call Reduce,
 * which restores the normal form that comparisons and suffixes depend on. Results too large for
 * the exponent saturate through Largest instead of wrapping. ToString and ToLongString make text
 * for display, while ToPreciseString makes the form that FromString reads back. The JSON functions
 * for both nlohmann object kinds share the templates WriteHuge and ReadHuge.
 */
#include "core/HugeNumber.h"

#include "core/NumberFormat.h"
#include "core/Rounding.h"
#include "engine/log/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::uint64_t kMaxExponent = std::numeric_limits<std::uint64_t>::max();

// A suffix never grows past this many letters (an exponent of about 6,600), so the text of an
// absurd amount stays small.
constexpr std::uint64_t kMaxSuffixLetters = 256;

// 1000^k for every k a double can hold; exact up to 1000^7.
constexpr double kPowersOf1000[] = {
    1e0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24, 1e27, 1e30, 1e33, 1e36, 1e39, 1e42, 1e45,
    1e48, 1e51, 1e54, 1e57, 1e60, 1e63, 1e66, 1e69, 1e72, 1e75, 1e78, 1e81, 1e84, 1e87, 1e90, 1e93,
    1e96, 1e99, 1e102, 1e105, 1e108, 1e111, 1e114, 1e117, 1e120, 1e123, 1e126, 1e129, 1e132, 1e135,
    1e138, 1e141, 1e144, 1e147, 1e150, 1e153, 1e156, 1e159, 1e162, 1e165, 1e168, 1e171, 1e174,
    1e177, 1e180, 1e183, 1e186, 1e189, 1e192, 1e195, 1e198, 1e201, 1e204, 1e207, 1e210, 1e213,
    1e216, 1e219, 1e222, 1e225, 1e228, 1e231, 1e234, 1e237, 1e240, 1e243, 1e246, 1e249, 1e252,
    1e255, 1e258, 1e261, 1e264, 1e267, 1e270, 1e273, 1e276, 1e279, 1e282, 1e285, 1e288, 1e291,
    1e294, 1e297, 1e300, 1e303, 1e306
};
constexpr std::uint64_t kPowerCount = sizeof kPowersOf1000 / sizeof kPowersOf1000[0];

// The table ends at 1000^102. Beyond it the infinity turns the divisions in Add and Divivde into
// zero, which is what so small an operand amounts to, without a special case.
double Pow1000(std::uint64_t k) {
    return k < kPowerCount ? kPowersOf1000[k] : std::numeric_limits<double>::infinity();
}

// Log texts quote at most this much of a foreign text.
std::string Excerpt(std::string_view text) {
    constexpr std::size_t kMax = 64;
    return text.size() <= kMax ? std::string(text) : std::string(text.substr(0, kMax)) + "...";
}

}  // namespace

HugeNumber HugeNumber::Largest(bool negative) {
    HugeNumber largest;
    // One representable step from 1000 towards zero gives the largest mantissa that still keeps
    // |mantis| below 1000.
    largest.mantis = std::nextafter(negative ? -1000.0 : 1000.0, 0.0);
    largest.exponent = kMaxExponent;
    return largest;
}

// For example, (1500000, 0) becomes (1.5, 2) and (0.5, 1) becomes (500, 0), while (0.5, 0) stays
// as it is because no exponent is left to draw on.
void HugeNumber::Reduce() {
    if (std::isnan(mantis)) {
        *this = HugeNumber();
        return;
    }
    // Infinity has to leave before the loops: dividing it by 1000 changes nothing, so the second
    // loop would count the exponent all the way up.
    if (std::isinf(mantis)) {
        *this = Largest(mantis < 0.0);
        return;
    }
    // Zero never reaches 1 by multiplying, so without this exit the first loop would count the
    // whole exponent down.
    if (mantis == 0.0) {
        *this = HugeNumber();  // whatever the exponent, and -0 too
        return;
    }
    // Both loops end within about 110 steps whatever the exponent: a finite, non-zero mantissa
    // reaches [1, 1000) within that many factors of 1000 from either end of the double's range.
    while (exponent > 0 && std::fabs(mantis) < 1.0) {
        mantis *= 1000.0;
        --exponent;
    }
    while (std::fabs(mantis) >= 1000.0) {
        // One more step would wrap the exponent to 0 and turn a huge amount into a tiny one.
        if (exponent == kMaxExponent) {
            *this = Largest(mantis < 0.0);
            return;
        }
        mantis /= 1000.0;
        ++exponent;
    }
}

bool HugeNumber::Set(std::string_view preciseString) {
    const std::optional<HugeNumber> parsed = FromString(preciseString);
    if (!parsed) {
        return false;
    }
    *this = *parsed;
    return true;
}

std::optional<HugeNumber> HugeNumber::FromString(std::string_view preciseString) {
    const std::size_t hash = preciseString.find('#');
    // Exactly one '#' is accepted: "1.5#3" splits into 1.5 and 3, while "1.5" and "1#2#3" end at
    // the warning.
    if (hash != std::string_view::npos && preciseString.find('#', hash + 1) == std::string_view::npos) {
        const std::optional<double> m = NumberFormat::Current().ParseDouble(preciseString.substr(0, hash));
        const std::optional<std::uint64_t> e = NumberFormat::ParseUInt64(preciseString.substr(hash + 1));
        if (m && e) {
            // The constructor normalises, so "1500#0" comes back as 1.5 with exponent 1.
            return HugeNumber(*m, *e);
        }
    }
    engine::Log::Warningf("Not a big number (mantissa#exponent): \"{}\"", Excerpt(preciseString));
    return std::nullopt;
}

HugeNumber HugeNumber::Add(const HugeNumber& a, const HugeNumber& b) {
    HugeNumber sum;
    if (a.exponent == b.exponent) {
        sum.mantis = a.mantis + b.mantis;
        sum.exponent = a.exponent;
    } else if (a.exponent > b.exponent) {
        // The larger exponent is kept and the other operand scaled down to it: (2, 2) + (500, 1)
        // is 2 + 500 / 1000 = 2.5 with exponent 2.
        sum.mantis = a.mantis + b.mantis / Pow1000(a.exponent - b.exponent);
        sum.exponent = a.exponent;
    } else {
        sum.mantis = b.mantis + a.mantis / Pow1000(b.exponent - a.exponent);
        sum.exponent = b.exponent;
    }
    // The sum can leave the normal range at either end: 600 + 600 passes 1000, and operands of
    // opposite sign can cancel to less than 1.
    sum.Reduce();
    return sum;
}

HugeNumber HugeNumber::Sub(const HugeNumber& a, const HugeNumber& b) {
    // For a >= b this is a's mantissa minus b's scaled to a's exponent; a larger b gives the
    // negative difference rather than a wrapped exponent.
    HugeNumber negated = b;
    negated.mantis = -negated.mantis;
    return Add(a, negated);
}

HugeNumber HugeNumber::Multiply(const HugeNumber& a, const HugeNumber& b) {
    HugeNumber product;
    product.mantis = a.mantis * b.mantis;
    // Written as a subtraction because the unsigned sum of the two exponents could wrap and pass
    // the test.
    if (a.exponent > kMaxExponent - b.exponent) {
        if (product.mantis == 0.0 || std::isnan(product.mantis)) {
            return HugeNumber();
        }
        return Largest(product.mantis < 0.0);
    }
    product.exponent = a.exponent + b.exponent;
    // Two mantissas below 1000 multiply to less than a million, so carrying is short: (200, 1) x
    // (300, 2) is (60000, 3), then (60, 4).
    product.Reduce();
    return product;
}

HugeNumber HugeNumber::Divivde(const HugeNumber& a, const HugeNumber& b) {
    HugeNumber quotient;
    quotient.mantis = a.mantis / b.mantis;
    quotient.exponent = a.exponent;
    // Normalising before b's exponent is taken off lets a small quotient borrow from a's exponent:
    // (1, 2) / (500, 1) is (0.002, 2), then (2, 1), and finally (2, 0).
    quotient.Reduce();
    if (quotient.exponent >= b.exponent) {
        quotient.exponent -= b.exponent;
    } else {
        // The exponent cannot go below 0, so the shortfall moves into the mantissa: (3, 0) / (2,
        // 1) is 1.5 / 1000 = 0.0015 with exponent 0.
        quotient.mantis /= Pow1000(b.exponent - quotient.exponent);
        quotient.exponent = 0;
        quotient.Reduce();
    }
    return quotient;
}

double HugeNumber::Ratio(const HugeNumber& b) const {
    // Taking the smaller exponent out of both sides leaves one of the powers at 1: (3, 5) against
    // (2, 4) is 3 x 1000 / 2 = 1500. For non-zero mantissas, an exponent gap above 102 gives
    // infinity or zero.
    const std::uint64_t e = std::min(exponent, b.exponent);
    return (mantis * Pow1000(exponent - e)) / (Pow1000(b.exponent - e) * b.mantis);
}

double HugeNumber::ToLossyDouble() const {
    double value = mantis;
    // Stops once the value is infinite (or zero), so a huge exponent costs nothing more.
    for (std::uint64_t step = 0; step < exponent && std::isfinite(value) && value != 0.0; ++step) {
        value *= 1000.0;
    }
    return value;
}

std::int64_t HugeNumber::ToLossyLong() const {
    const double rounded = RoundHalfToEven(ToLossyDouble());
    if (std::isnan(rounded)) {
        return 0;
    }
    constexpr double kTwoTo63 = 9223372036854775808.0;
    // Casting a double outside the 64-bit range is undefined, so the bounds are tested first. 2^63
    // is already one too large while -2^63 still fits, which is why only this test includes its
    // bound.
    if (rounded >= kTwoTo63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (rounded < -kTwoTo63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(rounded);
}

void HugeNumber::Round() {
    if (exponent > 0) {
        // Scaling by 10 keeps one decimal: 1.25 becomes 12.5, rounds to the even 12 and ends as
        // 1.2.
        mantis = RoundHalfToEven(mantis * 10.0) / 10.0;
    } else {
        mantis = RoundHalfToEven(mantis);
    }
    // Rounding can reach 1000, as 999.96 does with an exponent above 0, and that has to carry into
    // the exponent.
    Reduce();
}

void HugeNumber::RoundNoDecimal() {
    mantis = RoundHalfToEven(mantis);
    Reduce();
}

std::string HugeNumber::ToString(int decimals, bool noDecimalunderThousand) const {
    const NumberFormat& format = NumberFormat::Current();
    if (noDecimalunderThousand && exponent == 0) {
        // Nothing is normalised again here, so 999.6 shows as a thousand without a suffix.
        return format.General(RoundHalfToEven(mantis));
    }
    // Floored on the decimal digits, so 1130 shows as 1.13k with two decimals, not 1.12k.
    return format.General(NumberFormat::FloorToDecimals(mantis, decimals)) + ExponentString(exponent);
}

std::string HugeNumber::ExponentString(std::uint64_t exp) {
    if (exp == 0) {
        return {};
    }
    if (exp <= powerSymbols.size()) {
        return std::string(1, powerSymbols[exp - 1]);
    }
    // The 6 is one more than the number of power symbols, so the two must change together.
    // Exponent 6 gives "A", 31 gives "Z", and 32, where past is 26, gives "AA".
    const std::uint64_t past = exp - 6;
    const char letter = static_cast<char>('A' + past % 26);
    const std::uint64_t count = std::min(past / 26 + 1, kMaxSuffixLetters);
    return std::string(static_cast<std::size_t>(count), letter);
}

std::string HugeNumber::ToLongString(int powers) const {
    double m = mantis;
    std::uint64_t e = exponent;
    if (powers > 0 && e > 0) {
        // Capped at the exponent, so that counting e down cannot wrap below 0.
        std::uint64_t moves = std::min(static_cast<std::uint64_t>(powers), e);
        // Zero stays zero at any scale, so its moves are taken off the exponent in one step.
        if (m == 0.0) {
            e -= moves;
            moves = 0;
        }
        // Groups stop moving where the mantissa would overflow; the rest stays in the suffix.
        for (; moves > 0 && std::isfinite(m * 1000.0); --moves) {
            m *= 1000.0;
            --e;
        }
    }
    // Whole digits, never the exponent form, so the grouping always groups digits.
    const std::string text = NumberFormat::WholeDigits(std::floor(m));
    // The sign is set aside because counting it as a digit would put a comma right after the minus
    // of "-123456".
    const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    std::string grouped = text.substr(0, first);
    const std::string_view digits = std::string_view(text).substr(first);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        for (std::size_t i = 0; i < digits.size(); ++i) {
            // A comma goes wherever a multiple of three digits remains: "1500000" has 6 left at
            // index 1 and 3 left at index 4, giving "1,500,000".
            if (i > 0 && (digits.size() - i) % 3 == 0) {
                grouped += ',';
            }
            grouped += digits[i];
        }
    } else {
        grouped += digits;
    }
    return grouped + ExponentString(e);
}

// The mantissa is written in the current number format and FromString parses it in the current one
// too, so a text has to be read under a matching culture.
std::string HugeNumber::ToPreciseString() const {
    return NumberFormat::Current().General(mantis) + "#" + std::to_string(exponent);
}

namespace {

template <typename Json>
void WriteHuge(Json& json, const HugeNumber& value) {
    json = Json::object();
    json["m"] = value.mantis;
    json["e"] = value.exponent;
}

// "e" as a whole number in range: negatives are 0, fractions are cut, too large is the maximum.
template <typename Json>
std::uint64_t ReadExponent(const Json& e, bool& repaired) {
    // This test comes first because nlohmann also counts unsigned values as integers, and reading
    // one above the signed 64-bit maximum as signed would spoil it.
    if (e.is_number_unsigned()) {
        return e.template get<std::uint64_t>();
    }
    if (e.is_number_integer()) {
        const auto signedValue = e.template get<std::int64_t>();
        if (signedValue >= 0) {
            return static_cast<std::uint64_t>(signedValue);
        }
        repaired = true;
        return 0;
    }
    if (e.is_number_float()) {
        const double d = e.template get<double>();
        constexpr double kTwoTo64 = 18446744073709551616.0;
        if (!(d > 0.0)) {  // NaN too
            // A plain 0.0 is a valid exponent and raises no warning; negatives and NaN differ from
            // 0.0 and do.
            repaired = repaired || d != 0.0;
            return 0;
        }
        if (d >= kTwoTo64) {
            repaired = true;
            return kMaxExponent;
        }
        // 2.0 reads as 2 without a warning, while 2.7 is cut to 2 and counts as a repair.
        repaired = repaired || std::floor(d) != d;
        return static_cast<std::uint64_t>(d);
    }
    repaired = true;
    return 0;
}

template <typename Json>
void ReadHuge(const Json& json, HugeNumber& value) {
    if (!json.is_object()) {
        engine::Log::Warningf("Save: a big number is not an object ({}); kept {}", Excerpt(json.dump()),
                              value.ToPreciseString());
        return;
    }
    // Reading into a fresh zero makes a missing key count as 0 rather than keep the old value, and
    // a missing key alone logs nothing.
    HugeNumber read;
    bool repaired = false;
    if (const auto m = json.find("m"); m != json.end()) {
        if (m->is_number()) {
            read.mantis = m->template get<double>();
            repaired = !std::isfinite(read.mantis);
        } else {
            repaired = true;
        }
    }
    if (const auto e = json.find("e"); e != json.end()) {
        read.exponent = ReadExponent(*e, repaired);
    }
    // Runs before the log line so that it quotes the final value. A finite pair that was merely
    // not normalised, such as m 1500 with e 0, becomes (1.5, 1) silently.
    read.Reduce();
    if (repaired) {
        engine::Log::Warningf("Save: big number {} repaired to {}", Excerpt(json.dump()), read.ToPreciseString());
    }
    value = read;
}

}  // namespace

void to_json(nlohmann::json& json, const HugeNumber& value) {
    WriteHuge(json, value);
}

void from_json(const nlohmann::json& json, HugeNumber& value) {
    ReadHuge(json, value);
}

void to_json(nlohmann::ordered_json& json, const HugeNumber& value) {
    WriteHuge(json, value);
}

void from_json(const nlohmann::ordered_json& json, HugeNumber& value) {
    ReadHuge(json, value);
}
