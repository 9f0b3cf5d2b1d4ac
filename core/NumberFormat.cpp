/*
 * Turns numbers into text and back. Shortest splits a double into decimal digits and a power of
 * ten, and the formatting and flooring methods work on those digits instead of on binary
 * arithmetic. Parsing goes the other way: the text is checked, rewritten in invariant form and
 * given to from_chars. The current culture is one shared object that SetCurrent overwrites in
 * place, so references already taken from Current() see the change.
 */
#include "core/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

// A finite double as its shortest round-trip digits: value = d0.d1d2... x 10^exponent.
struct ShortestDecimal {
    bool negative = false;
    std::string digits;  // no trailing zeros, "0" for zero
    int exponent = 0;
};

// Needs a finite value, since the text of NaN or an infinity has no exponent to find. 1234.5 is
// written "1.2345e+03", which gives the digits "12345" and the exponent 3.
ShortestDecimal Shortest(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    ShortestDecimal decimal;
    if (!text.empty() && text.front() == '-') {
        decimal.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e)) {
        if (c != '.') {
            decimal.digits.push_back(c);
        }
    }
    std::string_view exponent = text.substr(e + 1);
    // from_chars refuses a leading '+', so the sign is cut off here and applied by hand below.
    const bool negativeExponent = exponent.front() == '-';
    exponent.remove_prefix(1);  // the sign is always written
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.exponent);
    if (negativeExponent) {
        decimal.exponent = -decimal.exponent;
    }
    return decimal;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    // Reached when no digit below 9 was found; the nines are zeros by now, so "99" becomes "100".
    digits.insert(digits.begin(), '1');
}

}  // namespace

const NumberFormat& NumberFormat::Invariant() {
    static const NumberFormat invariant;
    return invariant;
}

namespace {
NumberFormat& CurrentFormat() {
    static NumberFormat current;
    return current;
}
}  // namespace

const NumberFormat& NumberFormat::Current() {
    return CurrentFormat();
}

void NumberFormat::SetCurrent(const NumberFormat& format) {
    CurrentFormat() = format;
}

std::string NumberFormat::General(double value) const {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    const ShortestDecimal d = Shortest(value);
    const int length = static_cast<int>(d.digits.size());
    std::string text = d.negative ? "-" : "";
    // 1.5E-05 comes from the digits "15" and the exponent -5. A single digit gets no separator, as
    // in 1E+15.
    if (d.exponent >= 15 || d.exponent <= -5) {
        text += d.digits[0];
        if (length > 1) {
            text += DecimalSeparator;
            text.append(d.digits, 1);
        }
        text += d.exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(d.exponent);
        // The exponent has at least two digits: 5 is written 05, while 300 stays as it is.
        if (magnitude < 10) {
            text += '0';
        }
        text += std::to_string(magnitude);
    } else if (d.exponent >= 0) {
        // The number of digits before the separator. 1500 has the digits "15" and whole = 4, so
        // two zeros are added; 12.5 has "125" and whole = 2, so the separator goes after "12".
        const int whole = d.exponent + 1;
        if (length <= whole) {
            text += d.digits;
            text.append(static_cast<std::size_t>(whole - length), '0');
        } else {
            text.append(d.digits, 0, static_cast<std::size_t>(whole));
            text += DecimalSeparator;
            text.append(d.digits, static_cast<std::size_t>(whole));
        }
    } else {
        text += '0';
        text += DecimalSeparator;
        // 0.0025 has the digits "25" and the exponent -3, so two zeros stand between the separator
        // and the digits.
        text.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        text += d.digits;
    }
    return text;
}

std::optional<double> NumberFormat::ParseDouble(std::string_view text) const {
    text = Trim(text);
    // The text as from_chars expects it: a leading '+' is dropped and the culture's separator
    // becomes '.'.
    std::string invariant;
    invariant.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') {
            invariant += '-';
        }
        ++i;
    }
    int digits = 0;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            invariant += c;
            ++digits;
        } else if (c == DecimalSeparator && !separator) {
            invariant += '.';
            separator = true;
        } else {
            break;
        }
    }
    // A sign or a separator alone is no number, but one digit on either side is enough, so both
    // ".5" and "5." pass.
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        invariant += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            invariant += text[i];
            ++i;
        }
        int exponentDigits = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            invariant += text[i];
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    // Anything left over fails the whole text, such as a second separator or a letter after the
    // digits.
    if (i != text.size()) {
        return std::nullopt;
    }
    double value = 0.0;
    const char* end = invariant.data() + invariant.size();
    const auto result = std::from_chars(invariant.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> NumberFormat::ParseUInt64(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // all_of is true for an empty text, so that case needs its own test. A '-' fails here as a
    // non-digit.
    if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string NumberFormat::WholeDigits(double wholeNumber) {
    // Below 1 there are no integer digits to pad, so General writes the value. Negative zero is
    // swapped for plain zero, to read "0" and not "-0".
    if (!std::isfinite(wholeNumber) || std::fabs(wholeNumber) < 1.0) {
        return Invariant().General(wholeNumber == 0.0 ? 0.0 : wholeNumber);
    }
    const ShortestDecimal d = Shortest(wholeNumber);
    const int whole = d.exponent + 1;
    if (static_cast<int>(d.digits.size()) > whole) {
        return Invariant().General(wholeNumber);  // not a whole number after all
    }
    std::string text = d.negative ? "-" : "";
    text += d.digits;
    // 1.5E+15 has two digits and whole = 16, so 14 zeros follow "15".
    text.append(static_cast<std::size_t>(whole) - d.digits.size(), '0');
    return text;
}

double NumberFormat::FloorToDecimals(double value, int decimals) {
    if (!std::isfinite(value) || value == 0.0) {
        return value;
    }
    decimals = std::clamp(decimals, -308, 400);  // keeps the floored value finite
    ShortestDecimal d = Shortest(value);
    const int length = static_cast<int>(d.digits.size());
    // The power of ten of the last digit: 1.137 has four digits and the exponent 0, which gives
    // -3.
    const int lastPlace = d.exponent - (length - 1);
    if (lastPlace >= -decimals) {
        return value;  // nothing below the kept place
    }
    const int drop = -decimals - lastPlace;  // digits are never zero at the end, so a drop loses something
    // 1.137 at two decimals drops one digit and keeps "113", read back as 113e-2. When every digit
    // is dropped, "0" remains.
    std::string kept = drop >= length ? "0" : d.digits.substr(0, static_cast<std::size_t>(length - drop));
    if (d.negative) {
        // Cutting digits moves a negative value toward zero, so one is added to its size: -1.137
        // keeps "113", which becomes "114", giving -1.14. -0.003 keeps "0", which becomes "1",
        // giving -0.01.
        Increment(kept);  // toward minus infinity
    }
    std::string text = d.negative ? "-" : "";
    text += kept;
    text += 'e';
    text += std::to_string(-decimals);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result, std::chars_format::general);
    return result;
}
