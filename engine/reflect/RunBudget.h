#pragma once
// What the script run going on may still spend on the registry's side. Whoever runs scripts
// opens and closes a run and enforces its step and time limits; the registry's own types charge
// the work they do for it (texts gone through) against the same step count, so that a call
// which scans a long text costs as much as the loop passes it replaces, and they count the log
// lines a run writes. Outside a run nothing runs out. Main thread only.
#include <climits>
#include <cstddef>
#include <cstdint>

namespace engine {

class RunBudget {
public:
    // Steps left before the runner next looks at its limits; it goes below zero when a step or
    // a charge of work crosses that point.
    static inline std::int64_t countdown = INT64_MAX;
    // So many bytes of text gone through cost one step.
    static constexpr std::size_t kBytesPerStep = 64;

    // Called by a charge that takes the countdown below zero, so the runner can look at its
    // limits before the work is done rather than after (set by the runner for a run).
    static inline void (*overdrawn)() = nullptr;

    // Charged before the work where the work is known beforehand.
    static void ChargeWork(std::size_t bytes) {
        countdown -= static_cast<std::int64_t>(bytes / kBytesPerStep);
        if (countdown < 0 && overdrawn) overdrawn();
    }

    // Log lines of a run: at most `maxLines` from Begin to End; one line says when the rest are
    // left out.
    static void BeginLog(int maxLines);
    static void EndLog();
    static bool MayLog();
};

}  // namespace engine
