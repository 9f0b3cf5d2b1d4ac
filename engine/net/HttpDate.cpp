/*
 * Reads a fixed-width HTTP date into a system clock time, or gives nothing. The text is trimmed,
 * matched against a template for length and separators, then cut at fixed offsets. Names, digits
 * and ranges are checked first, the calendar day and weekday next, and the clock's range last, so
 * each step can rely on the one before it.
 */
#include "engine/net/HttpDate.h"

#include <array>

#include "engine/text/Ascii.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Index of a three-letter name, or -1.
template <size_t N>
int FindName(const std::array<std::string_view, N>& names, std::string_view text) {
    for (size_t i = 0; i < N; ++i)
        if (EqualsIgnoreCaseAscii(names[i], text)) return static_cast<int>(i);
    return -1;
}

// Decimal digits only (the fields are fixed width).
bool Digits(std::string_view text, int& value) {
    // Callers pass at most four characters, so value stays within 9999 and cannot overflow.
    if (text.empty()) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text) {
    using namespace std::chrono;
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);

    // "Www, DD Mmm YYYY HH:MM:SS GMT": fixed width, 29 characters.
    constexpr std::string_view kShape = "Www, DD Mmm YYYY HH:MM:SS GMT";
    if (text.size() != kShape.size()) return std::nullopt;
    // Only the separators are compared; the template's letters mark fields that are checked below.
    // Together with the length test this makes every substr offset land on its field, such as the
    // month at 8 and the year at 12.
    for (size_t i = 0; i < kShape.size(); ++i) {
        char s = kShape[i];
        if ((s == ',' || s == ' ' || s == ':') && text[i] != s) return std::nullopt;
    }

    int weekdayIndex = FindName(kDays, text.substr(0, 3));
    int monthIndex = FindName(kMonths, text.substr(8, 3));
    int dayValue = 0, yearValue = 0, hour = 0, minute = 0, second = 0;
    if (weekdayIndex < 0 || monthIndex < 0) return std::nullopt;
    if (!Digits(text.substr(5, 2), dayValue) || !Digits(text.substr(12, 4), yearValue) ||
        !Digits(text.substr(17, 2), hour) || !Digits(text.substr(20, 2), minute) ||
        !Digits(text.substr(23, 2), second))
        return std::nullopt;
    if (!EqualsIgnoreCaseAscii(text.substr(26, 3), "GMT")) return std::nullopt;
    // A leap second written as 60 is refused as well.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;

    year_month_day date{year{yearValue}, month{static_cast<unsigned>(monthIndex + 1)},
                        day{static_cast<unsigned>(dayValue)}};
    // Rejects days such as 31 Feb, which would otherwise roll over into March in the conversion to
    // sys_days.
    if (!date.ok()) return std::nullopt;
    sys_days days{date};
    // c_encoding counts from Sunday as 0, the order of kDays.
    if (weekday{days}.c_encoding() != static_cast<unsigned>(weekdayIndex)) return std::nullopt;

    // The clock's tick is fine enough that far years would not fit.
    sys_seconds at = days + hours{hour} + minutes{minute} + seconds{second};
    // With 64-bit nanosecond ticks the clock ends in 2262, so year 9999 is refused here instead of
    // overflowing in the cast.
    constexpr auto kLimit = duration_cast<seconds>(system_clock::duration::max()) - seconds{1};
    if (at.time_since_epoch() > kLimit || at.time_since_epoch() < -kLimit) return std::nullopt;
    return time_point_cast<system_clock::duration>(at);
}

}  // namespace engine
