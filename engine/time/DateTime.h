#pragma once
// A calendar date and time of day in ticks of 100 ns since 0001-01-01 00:00:00, with its kind:
// a local time of the device, a UTC time, or a time with no zone (the minimum date of new
// save records). The clock is engine::Clock, so a virtual clock drives it in tests; the local
// offset is the clock's virtual offset there, the zone database's (TZ) otherwise.
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/TimeSpan.h"

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    // Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Ticks are clamped to the calendar's range.
    constexpr explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : _ticks(ticks < 0 ? 0 : (ticks > MaxTicks ? MaxTicks : ticks)), _kind(kind) {}
    // Fields out of range (month 13, day 31 of April...) give the minimum date.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime Now();     // local
    static DateTime UtcNow();  // UTC
    static DateTime Today() { return Now().Date(); }
    static DateTime FromTimePoint(std::chrono::system_clock::time_point utc);  // a UTC time
    std::chrono::system_clock::time_point ToTimePoint() const;                 // through UTC

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    // Whether the fields make a date of the calendar.
    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    static constexpr DateTime SpecifyKind(DateTime d, DateTimeKind kind) { return DateTime(d._ticks, kind); }

    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const;
    int Hour() const { return static_cast<int>((_ticks / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((_ticks / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((_ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    DateTime Date() const { return DateTime(_ticks - _ticks % TimeSpan::TicksPerDay, _kind); }
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    // A local time as UTC; an unzoned time is taken as local. A UTC time stays as it is.
    DateTime ToUniversalTime() const;
    // A UTC time as local; an unzoned time is taken as UTC. A local time stays as it is.
    DateTime ToLocalTime() const;
    // The device's offset from UTC at this instant (zero for a UTC time).
    TimeSpan UtcOffset() const;

    DateTime Add(TimeSpan span) const { return DateTime(_ticks + span.Ticks(), _kind); }
    DateTime AddTicks(std::int64_t ticks) const { return DateTime(_ticks + ticks, _kind); }
    DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    // Differences and comparisons look at the ticks only, whatever the kinds.
    TimeSpan operator-(const DateTime& o) const { return TimeSpan(_ticks - o._ticks); }
    DateTime operator+(TimeSpan s) const { return Add(s); }
    DateTime operator-(TimeSpan s) const { return Add(-s); }
    bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
    std::strong_ordering operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }

    // The save's form: "2026-03-01T12:00:00.5+08:00" (local), "...Z" (UTC), no zone for an
    // unzoned time; up to seven fraction digits, trailing zeros dropped, no point for none.
    std::string ToIso8601() const;
    // The same form back; an offset gives a local time (the same instant), "Z" a UTC time,
    // no zone an unzoned time. Date only ("2026-03-01") is read as midnight. None otherwise.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    // Custom patterns: yyyy MM dd HH mm ss, fff (milliseconds), FFFFFFF (fraction, trailing zeros
    // and the point before dropped), MMM and ddd (English month and day names), K (zone by kind),
    // quoted 'text', and any other character as it stands.
    std::string ToString(std::string_view pattern) const;
    // The text that exactly fills a pattern of yyyy MM dd HH mm ss fff MMM ddd and literal
    // characters (K is not read); none when it does not, or when the fields make no date.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                              DateTimeKind kind = DateTimeKind::Unspecified);

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace engine
