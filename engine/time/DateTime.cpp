/*
 * Converts between a single count of 100 ns ticks and calendar fields, zones and text. Reading a
 * date goes from ticks to a day number to year, month and day; building one goes the other way,
 * and both directions rest on the same pair of day-count functions. Local and UTC times are linked
 * by an offset looked up at a UTC instant, taken from the engine clock when it is virtual and from
 * the system's zone data otherwise. The writers append to a caller's string, while the parsers
 * move a shared position through the text and give up at the first mismatch. Fields are checked
 * before a parsed date is built, because the field constructor does not report bad input.
 */
#include "engine/time/DateTime.h"

#include <ctime>

#include "engine/loop/Clock.h"
#include "engine/text/Ascii.h"

namespace engine {

namespace {

constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;

// Indexed by month minus one. Both ToString and ParseExact use these tables, so what one writes
// the other can read.
constexpr const char* kMonthAbbrev[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first so that the numeric value of DayOfWeek is the index, here and in kDayNames.
constexpr const char* kDayAbbrev[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from 1 March, so January and February belong to the year before and a leap
    // day falls at the very end. 1970-01-01 becomes year 1969 with day-of-year 306.
    y -= m <= 2;
    // The 399 makes the truncating division round down for negative years, which keeps yoe within
    // 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months from March on repeat a 31, 30, 31, 30, 31 pattern of 153 days per five months; this
    // formula gives the days before the month without a table. January is month 10 of the shifted
    // year: (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year era has 146097 days, and 719468 days separate 0000-03-01 from 1970-01-01. For
    // 1970-01-01: 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of DaysFromCivil, working in the same March-based years. Day 0 becomes 719468, that
// is era 4 and day 135080 of the era, then year 369 of the era, day 306, and finally 1970-01-01.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The three corrections take out the leap days (one in 4 years, none in 100, one in 400) so
    // that a plain division by 365 gives the year. For 135080: (135080 - 92 + 3 - 0) / 365 = 369.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Shifted months 0 to 9 are March to December; 10 and 11 are January and February, which is
    // why the year goes up by one again below.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// -719162: adding it to a day count from 0001-01-01 gives a count from 1970, and subtracting it
// goes back.
constexpr std::int64_t kDaysTo0001 = DaysFromCivil(1, 1, 1);
// Ties the day algorithm to the epoch constant in the header, so a change to either that breaks
// their agreement stops the build.
static_assert(-kDaysTo0001 * kTicksPerDay == DateTime::UnixEpochTicks);

// The division rounds down only for ticks of zero or more, which the clamping in DateTime's tick
// constructor ensures.
Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / kTicksPerDay + kDaysTo0001); }

// Rounds towards negative infinity where C++ division truncates towards zero: -1 / 10 gives -1
// here, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// The device's offset from UTC at a UTC instant, in ticks, whole minutes (the save writes
// offsets in minutes, so reading and writing agree).
std::int64_t OffsetAtUtc(std::int64_t utcTicks) {
    if (Clock::IsVirtual()) return Clock::LocalOffset().count() * kTicksPerSecond;
    // Rounding down keeps an instant before 1970 with a fraction of a second in the second it
    // belongs to.
    const std::time_t t = static_cast<std::time_t>(FloorDiv(utcTicks - DateTime::UnixEpochTicks, kTicksPerSecond));
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // tm_gmtoff is in seconds, and zone data can hold offsets with odd seconds: 1172 becomes 19
    // minutes, that is 1140 seconds.
    return static_cast<std::int64_t>(local.tm_gmtoff / 60) * 60 * kTicksPerSecond;
}

// The offset is known only for a UTC instant, so the local time is first taken as if it were UTC
// to get a guess, and the offset at that guess is the one used. Say a zone goes from +1 to +2 at
// 01:00 UTC. For local 01:30 that day the first lookup gives +2 and a guess of 23:30 the day
// before; the offset there is +1, so the result is 00:30 UTC. One lookup alone would be an hour
// off.
std::int64_t LocalToUtcTicks(std::int64_t localTicks) {
    const std::int64_t guess = localTicks - OffsetAtUtc(localTicks);
    return localTicks - OffsetAtUtc(guess);
}

// Width is a minimum: shorter numbers get leading zeros and longer ones are written whole. Digits
// come out lowest first, so they are buffered and copied backwards.
void AppendDigits(std::string& out, std::int64_t value, int width) {
    char buf[24];
    int n = 0;
    std::uint64_t v = value < 0 ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
    // The body runs at least once, so zero still yields a digit.
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (value < 0) out += '-';
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += buf[--n];
}

// The sign is taken from the ticks and the split is done on the magnitude, so -5:30 gives 330
// minutes and "-05:30" rather than a negative minute part.
void AppendOffset(std::string& out, std::int64_t offsetTicks) {
    out += offsetTicks < 0 ? '-' : '+';
    const std::int64_t minutes = (offsetTicks < 0 ? -offsetTicks : offsetTicks) / TimeSpan::TicksPerMinute;
    AppendDigits(out, minutes / 60, 2);
    out += ':';
    AppendDigits(out, minutes % 60, 2);
}

// A time of unspecified kind gets no suffix, which is how ParseIso8601 recognises it again.
void AppendZone(std::string& out, const DateTime& d) {
    if (d.Kind() == DateTimeKind::Utc) out += 'Z';
    else if (d.Kind() == DateTimeKind::Local) AppendOffset(out, d.UtcOffset().Ticks());
}

// Fraction digits of a second: `digits` places; trimmed of trailing zeros when `trim`.
void AppendFraction(std::string& out, std::int64_t ticks, int digits, bool trim) {
    std::int64_t fraction = ticks % kTicksPerSecond;  // 7 digits
    // Drops the places not asked for, without rounding: 1234567 ticks at three digits give 123.
    for (int i = digits; i < 7; ++i) fraction /= 10;
    std::string text;
    // The padding matters, since 50 ms at three digits must read "050" and not "50".
    AppendDigits(text, fraction, digits);
    if (trim) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        // A whole second leaves no digits, so the point the caller has already written goes too.
        if (text.empty() && !out.empty() && out.back() == '.') out.pop_back();
    }
    out += text;
}

// Reads greedily up to maxCount digits. On failure pos may already have moved and out is already
// written, so callers must stop rather than try another reading from the same place.
bool ReadDigits(std::string_view text, size_t& pos, int minCount, int maxCount, int& out) {
    int value = 0;
    int count = 0;
    while (pos < text.size() && count < maxCount && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    out = value;
    return count >= minCount;
}

// Index of the name at text[pos...] among `names`, or -1.
int ReadName(std::string_view text, size_t& pos, const char* const* names, int count) {
    for (int i = 0; i < count; ++i) {
        std::string_view name(names[i]);
        // Needs pos to be no greater than the text's size, or the unsigned subtraction would wrap;
        // the ParseExact loop keeps to that.
        if (text.size() - pos >= name.size() && EqualsIgnoreCaseAscii(text.substr(pos, name.size()), name)) {
            pos += name.size();
            return i;
        }
    }
    return -1;
}

// i must be inside the pattern. The result is at least 1, so the pattern loops move forward.
size_t RunLength(std::string_view pattern, size_t i) {
    size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
    return n;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind) {
    // Returning here leaves the ticks at zero but keeps the kind. The check also guards the
    // unsigned casts below against negative fields.
    if (!IsValid(year, month, day, hour, minute, second) || millisecond < 0 || millisecond > 999) return;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDaysTo0001;
    _ticks = days * kTicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * kTicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow() { return FromTimePoint(Clock::UtcNow()); }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

// Rounds down to a whole tick, so instants before 1970 go to the earlier tick just as later ones
// do.
DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point utc) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto sinceEpoch = std::chrono::floor<Ticks>(utc.time_since_epoch()).count();
    return DateTime(UnixEpochTicks + sinceEpoch, DateTimeKind::Utc);
}

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // An unspecified time is treated as local here, as ToUniversalTime does.
    const std::int64_t utc = _kind == DateTimeKind::Utc ? _ticks : ToUniversalTime()._ticks;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(utc - UnixEpochTicks)));
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Also keeps the table index in range, as this function can be called with an unchecked month.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// The month is tested before DaysInMonth is called. Second 60 is refused, so a leap second does
// not parse.
bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

int DateTime::Year() const { return CivilOf(_ticks).year; }
int DateTime::Month() const { return CivilOf(_ticks).month; }
int DateTime::Day() const { return CivilOf(_ticks).day; }
int DateTime::DayOfYear() const {
    const Civil c = CivilOf(_ticks);
    return static_cast<int>(DaysFromCivil(c.year, static_cast<unsigned>(c.month), static_cast<unsigned>(c.day)) -
                            DaysFromCivil(c.year, 1, 1)) + 1;
}
// Day 0 gives 1, Monday. For 1970-01-01: (719162 + 1) % 7 = 4, Thursday.
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((_ticks / kTicksPerDay + 1) % 7);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    return DateTime(LocalToUtcTicks(_ticks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return DateTime(_ticks + OffsetAtUtc(_ticks), DateTimeKind::Local);
}

// An unspecified time gets the local offset, since only the UTC kind is singled out. The
// subtraction uses raw ticks, so the clamping of a DateTime near either end of the range cannot
// distort it.
TimeSpan DateTime::UtcOffset() const {
    if (_kind == DateTimeKind::Utc) return TimeSpan();
    return TimeSpan(_ticks - LocalToUtcTicks(_ticks));
}

// Counts months from year 0, then splits the sum again. 2024-01-31 plus one month: 2024 * 12 + 0 +
// 1 = 24289, which is year 2024, month 2, and the day is cut to 29. The time of day and the kind
// are kept; results outside years 1 to 9999 become the first or last moment of the range.
DateTime DateTime::AddMonths(int months) const {
    const Civil c = CivilOf(_ticks);
    // Summed in 64 bits so that a very large month count cannot overflow before the range checks.
    std::int64_t total = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
    const int year = static_cast<int>(FloorDiv(total, 12));
    const int month = static_cast<int>(total - static_cast<std::int64_t>(year) * 12) + 1;
    if (year < 1) return DateTime(0, _kind);
    if (year > 9999) return DateTime(MaxTicks, _kind);
    const int day = c.day < DaysInMonth(year, month) ? c.day : DaysInMonth(year, month);
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDaysTo0001;
    return DateTime(days * kTicksPerDay + _ticks % kTicksPerDay, _kind);
}

std::string DateTime::ToIso8601() const {
    std::string out;
    out.reserve(34);
    const Civil c = CivilOf(_ticks);
    AppendDigits(out, c.year, 4);
    out += '-';
    AppendDigits(out, c.month, 2);
    out += '-';
    AppendDigits(out, c.day, 2);
    out += 'T';
    AppendDigits(out, Hour(), 2);
    out += ':';
    AppendDigits(out, Minute(), 2);
    out += ':';
    AppendDigits(out, Second(), 2);
    out += '.';
    // The point is written first because AppendFraction removes it when the fraction is zero.
    AppendFraction(out, _ticks, 7, true);
    AppendZone(out, *this);
    return out;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Moves on only when the character matches, so it serves both for required characters and for
    // testing optional ones.
    auto expect = [&](char ch) {
        if (pos < text.size() && text[pos] == ch) {
            ++pos;
            return true;
        }
        return false;
    };
    if (!ReadDigits(text, pos, 4, 4, year) || !expect('-') || !ReadDigits(text, pos, 2, 2, month) || !expect('-') ||
        !ReadDigits(text, pos, 2, 2, day))
        return std::nullopt;
    std::int64_t fraction = 0;
    if (pos < text.size()) {
        if (!expect('T') || !ReadDigits(text, pos, 2, 2, hour) || !expect(':') || !ReadDigits(text, pos, 2, 2, minute))
            return std::nullopt;
        // Seconds may be left out, as in "T12:00Z", but a colon after the minutes must be followed
        // by two digits.
        if (expect(':') && !ReadDigits(text, pos, 2, 2, second)) return std::nullopt;
        if (expect('.')) {
            int digits = 0;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // Digits past the seventh are finer than a tick: they are skipped over but not
                // kept.
                if (digits < 7) {
                    fraction = fraction * 10 + (text[pos] - '0');
                    ++digits;
                }
                ++pos;
            }
            if (digits == 0) return std::nullopt;
            // Scales a short fraction to ticks: ".5" reads as 5 and becomes 5000000.
            for (int i = digits; i < 7; ++i) fraction *= 10;
        }
    }
    // Must come before the constructor, which would turn bad fields into the minimum date instead
    // of failing.
    if (!IsValid(year, month, day, hour, minute, second)) return std::nullopt;
    std::int64_t ticks = DateTime(year, month, day, hour, minute, second).Ticks() + fraction;
    if (pos == text.size()) return DateTime(ticks, DateTimeKind::Unspecified);
    if (text[pos] == 'Z' || text[pos] == 'z') {
        if (pos + 1 != text.size()) return std::nullopt;
        return DateTime(ticks, DateTimeKind::Utc);
    }
    if (text[pos] != '+' && text[pos] != '-') return std::nullopt;
    const bool negative = text[pos] == '-';
    ++pos;
    int offHours = 0, offMinutes = 0;
    if (!ReadDigits(text, pos, 2, 2, offHours)) return std::nullopt;
    if (pos < text.size()) {
        // The colon is optional, so "+08:00", "+0800" and a bare "+08" are all read.
        expect(':');
        if (!ReadDigits(text, pos, 2, 2, offMinutes)) return std::nullopt;
    }
    if (pos != text.size() || offHours > 23 || offMinutes > 59) return std::nullopt;
    std::int64_t offset = offHours * TimeSpan::TicksPerHour + offMinutes * TimeSpan::TicksPerMinute;
    if (negative) offset = -offset;
    // Taking the offset off gives UTC: 12:00+08:00 is 04:00 UTC. The result is then shown in the
    // device's own zone, so the offset in the text is not preserved.
    return DateTime(ticks - offset, DateTimeKind::Utc).ToLocalTime();
}

std::string DateTime::ToString(std::string_view pattern) const {
    std::string out;
    const Civil c = CivilOf(_ticks);
    for (size_t i = 0; i < pattern.size();) {
        const char ch = pattern[i];
        // A run of one letter is a single field, and its length picks the form: "M" gives 3, "MM"
        // 03, "MMM" Mar.
        const size_t n = RunLength(pattern, i);
        switch (ch) {
            case 'y':
                AppendDigits(out, n == 2 ? c.year % 100 : c.year, static_cast<int>(n));
                break;
            case 'M':
                if (n >= 4) out += kMonthNames[c.month - 1];
                else if (n == 3) out += kMonthAbbrev[c.month - 1];
                else AppendDigits(out, c.month, static_cast<int>(n));
                break;
            case 'd':
                if (n >= 4) out += kDayNames[static_cast<int>(DayOfWeek())];
                else if (n == 3) out += kDayAbbrev[static_cast<int>(DayOfWeek())];
                else AppendDigits(out, c.day, static_cast<int>(n));
                break;
            case 'H': AppendDigits(out, Hour(), n >= 2 ? 2 : 1); break;
            case 'm': AppendDigits(out, Minute(), n >= 2 ? 2 : 1); break;
            case 's': AppendDigits(out, Second(), n >= 2 ? 2 : 1); break;
            // A tick has seven fraction digits, so longer runs are cut to seven.
            case 'f': AppendFraction(out, _ticks, n > 7 ? 7 : static_cast<int>(n), false); break;
            case 'F': AppendFraction(out, _ticks, n > 7 ? 7 : static_cast<int>(n), true); break;
            case 'K': AppendZone(out, *this); break;
            case 'z':
                if (n >= 3) AppendOffset(out, UtcOffset().Ticks());
                else {
                    const std::int64_t hours = UtcOffset().Ticks() / TimeSpan::TicksPerHour;
                    out += hours < 0 ? '-' : '+';
                    AppendDigits(out, hours < 0 ? -hours : hours, static_cast<int>(n));
                }
                break;
            case '\'': {
                size_t end = pattern.find('\'', i + 1);
                // An unclosed quote takes the rest of the pattern as literal text.
                if (end == std::string_view::npos) end = pattern.size();
                out.append(pattern.substr(i + 1, end - i - 1));
                i = end + 1;
                // Skips the step at the bottom of the loop, as i has already been moved past the
                // closing quote; the backslash case does the same.
                continue;
            }
            case '\\':
                if (i + 1 < pattern.size()) out += pattern[i + 1];
                i += 2;
                continue;
            default: out.append(n, ch); break;
        }
        i += n;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern, DateTimeKind kind) {
    // Fields the pattern leaves out keep these values, so a time-only pattern gives a time on
    // 0001-01-01.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    // -1 means no day name was read. The name can come before the date, so it is only stored here
    // and compared at the end.
    int weekday = -1;
    size_t pos = 0;
    for (size_t i = 0; i < pattern.size();) {
        const char ch = pattern[i];
        const size_t n = RunLength(pattern, i);
        const int width = static_cast<int>(n);
        bool ok = true;
        switch (ch) {
            case 'y': ok = ReadDigits(text, pos, width, width, year); break;
            case 'M':
                if (n >= 3) {
                    const int m = n == 3 ? ReadName(text, pos, kMonthAbbrev, 12) : ReadName(text, pos, kMonthNames, 12);
                    ok = m >= 0;
                    month = m + 1;
                } else {
                    // A single "M" takes one or two digits, "MM" exactly two. The same holds for
                    // day, hour, minute and second.
                    ok = ReadDigits(text, pos, width, 2, month);
                }
                break;
            case 'd':
                if (n >= 3) {
                    weekday = n == 3 ? ReadName(text, pos, kDayAbbrev, 7) : ReadName(text, pos, kDayNames, 7);
                    ok = weekday >= 0;
                } else {
                    ok = ReadDigits(text, pos, width, 2, day);
                }
                break;
            case 'H': ok = ReadDigits(text, pos, width, 2, hour); break;
            case 'm': ok = ReadDigits(text, pos, width, 2, minute); break;
            case 's': ok = ReadDigits(text, pos, width, 2, second); break;
            case 'f': {
                int digits = 0;
                // The length test comes first and also keeps the number small enough for an int.
                // "fff" on "120" reads 120, scaled below to 1200000 ticks.
                ok = n <= 7 && ReadDigits(text, pos, width, width, digits);
                fraction = digits;
                for (size_t k = n; k < 7; ++k) fraction *= 10;
                break;
            }
            case '\'': {
                size_t end = pattern.find('\'', i + 1);
                if (end == std::string_view::npos) end = pattern.size();
                const std::string_view lit = pattern.substr(i + 1, end - i - 1);
                // If too little text is left, substr returns a shorter piece, which then fails the
                // comparison.
                if (text.substr(pos, lit.size()) != lit) return std::nullopt;
                pos += lit.size();
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 >= pattern.size() || pos >= text.size() || text[pos] != pattern[i + 1]) return std::nullopt;
                ++pos;
                i += 2;
                continue;
            default:
                // Letters without a case above, such as K, are matched as they stand.
                for (size_t k = 0; k < n; ++k, ++pos)
                    if (pos >= text.size() || text[pos] != ch) return std::nullopt;
                break;
        }
        if (!ok) return std::nullopt;
        i += n;
    }
    // Text left over after the pattern is a failure, as are fields that make no date.
    if (pos != text.size() || !IsValid(year, month, day, hour, minute, second)) return std::nullopt;
    DateTime result(DateTime(year, month, day, hour, minute, second).Ticks() + fraction, kind);
    // A day name must agree with the date: "Sun" fits 2026-03-01, while "Mon" makes the parse
    // fail.
    if (weekday >= 0 && static_cast<int>(result.DayOfWeek()) != weekday) return std::nullopt;
    return result;
}

}  // namespace engine
