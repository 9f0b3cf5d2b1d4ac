#pragma once
// How numbers read as text. The general form is the shortest text that reads back to the same
// double, in plain digits from 0.0001 up to below 1E+15 and in exponent form ("1E+15", "1.5E-05")
// outside that. Cultures differ here only in the decimal separator; the invariant one is ".".
// Saved and machine texts use Invariant(); what the player reads uses Current().
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class NumberFormat {
public:
    char DecimalSeparator = '.';

    static const NumberFormat& Invariant();
    // The device's culture. The platform sets it; until then it is the invariant one.
    static const NumberFormat& Current();
    static void SetCurrent(const NumberFormat& format);

    // The general form ("7", "1.5", "0.0025", "1E+15", "NaN", "Infinity").
    std::string General(double value) const;
    // A float in this culture: optional sign, digits with at most one decimal separator,
    // optional exponent, surrounding blanks allowed. No group separators, no "NaN"/"Infinity";
    // a value beyond the double range fails too.
    std::optional<double> ParseDouble(std::string_view text) const;

    // An unsigned decimal integer (optional "+", surrounding blanks allowed); overflow fails.
    static std::optional<std::uint64_t> ParseUInt64(std::string_view text);
    // The integer digits of a whole number, never in exponent form ("1000000000000000").
    static std::string WholeDigits(double wholeNumber);
    // Floors a value at the given decimal place as it reads in text: 1.13 floored at two places
    // is 1.13, where floor(1.13 * 100) / 100 gives 1.12 from the binary value just below it.
    static double FloorToDecimals(double value, int decimals);
};
