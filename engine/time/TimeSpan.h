/*
 * Holds a signed 64-bit tick count and converts it to and from hours, minutes, seconds and other
 * units. The floating-point factories share one private conversion that handles rounding, NaN and
 * range, while the integer constructor multiplies directly. Reading goes two ways: the Total
 * functions give the whole span as a fraction of one unit, and the part functions split it like a
 * clock. A span of 26 hours has TotalHours 26, but Days 1 and Hours 2.
 */
#pragma once
// A length of time in ticks of 100 ns, signed: the difference of two dates, a rental's
// remaining time, a power-up's duration.
#include <cmath>
#include <compare>
#include <cstdint>

namespace engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    // Explicit, so a bare integer can't silently pass for a span; the caller has to say that it
    // means ticks.
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    // The parts needn't be in clock range: (0, 90, 0) gives 54,000,000,000 ticks, the same as (1,
    // 30, 0). The unit constants are 64-bit, so the products are too.
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : _ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    // Rounded to the nearest tick; out-of-range values saturate.
    static TimeSpan FromSeconds(double seconds) { return FromUnits(seconds, TicksPerSecond); }
    static TimeSpan FromMinutes(double minutes) { return FromUnits(minutes, TicksPerMinute); }
    static TimeSpan FromHours(double hours) { return FromUnits(hours, TicksPerHour); }
    static TimeSpan FromDays(double days) { return FromUnits(days, TicksPerDay); }
    static TimeSpan FromMilliseconds(double ms) { return FromUnits(ms, TicksPerMillisecond); }

    constexpr std::int64_t Ticks() const { return _ticks; }
    double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }
    // The parts of the span (truncated toward zero, as a clock face shows them).
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    // The remainder keeps the sign of the span, so minus 90 minutes reads as Hours -1 and Minutes
    // -30.
    constexpr int Hours() const { return static_cast<int>((_ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((_ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((_ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((_ticks / TicksPerMillisecond) % 1000); }
    // The absolute length.
    constexpr TimeSpan Duration() const { return TimeSpan(_ticks < 0 ? -_ticks : _ticks); }

    constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ticks + o._ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ticks - o._ticks); }
    TimeSpan& operator+=(TimeSpan o) { _ticks += o._ticks; return *this; }
    TimeSpan& operator-=(TimeSpan o) { _ticks -= o._ticks; return *this; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    static TimeSpan FromUnits(double value, std::int64_t ticksPerUnit) {
        const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
        // NaN is the one value unequal to itself; it becomes a zero span.
        if (!(ticks == ticks)) return TimeSpan();  // NaN
        // The limits sit just inside the 64-bit range and are tested before the cast, because
        // converting an out-of-range double to an integer is undefined.
        if (ticks >= 9.2e18) return TimeSpan(INT64_MAX);
        if (ticks <= -9.2e18) return TimeSpan(INT64_MIN);
        return TimeSpan(static_cast<std::int64_t>(ticks));
    }
    std::int64_t _ticks = 0;
};

}  // namespace engine
