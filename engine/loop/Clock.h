#pragma once
// The only source of time in the game. Tests and benchmarks drive a virtual clock; the
// desktop game uses the real one. Game code never reads the system clock directly.
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Seconds since the clock started (monotonic), for frame deltas.
    static double Monotonic();
    // The wall clock in UTC, and the device's local offset from it.
    static TimePoint UtcNow();
    static std::chrono::seconds LocalOffset();
    static TimePoint LocalNow() { return UtcNow() + LocalOffset(); }

    // Virtual clock: time moves only when Advance is called.
    static void UseVirtual(TimePoint utcStart, std::chrono::seconds localOffset = std::chrono::seconds(0));
    static void UseReal();
    static bool IsVirtual();
    static void Advance(double seconds);
    static void SetUtc(TimePoint utc);
    static void SetLocalOffset(std::chrono::seconds offset);
};

}  // namespace engine
