/*
 * Answers time queries either from the system clocks or from stored virtual values, chosen by one
 * flag at each call. In virtual mode the monotonic time and the UTC time are separate values that
 * Advance moves together.
 */
#include "engine/loop/Clock.h"

#include <ctime>

namespace engine {

namespace {
struct ClockState {
    bool isVirtual = false;
    double virtualMonotonic = 0;
    Clock::TimePoint virtualUtc{};
    std::chrono::seconds virtualOffset{0};
    // Taken when this state is first used, so real monotonic time counts from then and not from
    // program start.
    std::chrono::steady_clock::time_point realStart = std::chrono::steady_clock::now();
};
ClockState& S() {
    static ClockState s;
    return s;
}

std::chrono::seconds RealLocalOffset() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC with daylight saving included: two hours ahead gives
    // 7200, five behind gives -18000.
    return std::chrono::seconds(local.tm_gmtoff);
}
}  // namespace

double Clock::Monotonic() {
    auto& s = S();
    if (s.isVirtual) return s.virtualMonotonic;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.realStart).count();
}

Clock::TimePoint Clock::UtcNow() {
    auto& s = S();
    if (s.isVirtual) return s.virtualUtc;
    return std::chrono::system_clock::now();
}

std::chrono::seconds Clock::LocalOffset() {
    auto& s = S();
    return s.isVirtual ? s.virtualOffset : RealLocalOffset();
}

void Clock::UseVirtual(TimePoint utcStart, std::chrono::seconds localOffset) {
    auto& s = S();
    s.isVirtual = true;
    // Monotonic time restarts at 0, so a reading kept from before the switch may be larger than
    // the next one.
    s.virtualMonotonic = 0;
    s.virtualUtc = utcStart;
    s.virtualOffset = localOffset;
}

void Clock::UseReal() { S().isVirtual = false; }
bool Clock::IsVirtual() { return S().isVirtual; }

void Clock::Advance(double seconds) {
    auto& s = S();
    // Does nothing on the real clock, and ignores zero and negative steps so that virtual time
    // cannot run backwards here.
    if (!s.isVirtual || seconds <= 0) return;
    s.virtualMonotonic += seconds;
    s.virtualUtc += std::chrono::duration_cast<Clock::TimePoint::duration>(std::chrono::duration<double>(seconds));
}

// Moves the virtual wall clock alone; Monotonic keeps its value, so a jump in date does not appear
// as elapsed frame time. Call it after UseVirtual, which overwrites both the time and the offset.
void Clock::SetUtc(TimePoint utc) { S().virtualUtc = utc; }
void Clock::SetLocalOffset(std::chrono::seconds offset) { S().virtualOffset = offset; }

}  // namespace engine
