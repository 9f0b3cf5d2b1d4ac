#pragma once
// The limits of a run. Scripts come from an outside configuration service, so each run (a
// Script.Run, or a callable called from the game) is bounded in evaluation steps, nested script
// calls, native stack and allocation: an endless loop or recursion ends in a script error and
// the game goes on. Guards nest; the outermost one starts and ends the count.
#include <cstddef>
#include <cstdint>
#include <climits>

namespace VeskScript {

struct RunLimits {
    std::uint64_t maxSteps = 20'000'000;           // node evaluations per run
    int maxCallDepth = 200;                         // script function calls open at once
    std::size_t maxAllocationBytes = 64u << 20;     // collections, arrays and texts made by the run
    std::size_t maxStackBytes = 2u << 20;           // native stack the evaluator may use
    int maxErrorLines = 50;                         // node error lines logged per run
};

// The counts of the run going on (main thread only).
struct RunState {
    int depth = 0;
    // Steps left in this run; outside a run so many that they never run out.
    std::int64_t stepsLeft = INT64_MAX;
    std::uint64_t maxSteps = 0;
    int calls = 0;
    // The evaluator's stack may not grow below this address (none outside a run).
    const char* stackLimit = nullptr;
    const char* stackBase = nullptr;
    int errorLines = 0;
};
inline RunState gRunState;

class RunGuard {
public:
    RunGuard();
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    static RunLimits& Limits();

    // Counts one evaluation; throws past the step or stack limit.
    static void Step() {
        State& s = TheState();
        if (--s.stepsLeft < 0) StepLimit();
        if (static_cast<const char*>(__builtin_frame_address(0)) < s.stackLimit) StackLimit();
    }
    // A script call opens and closes.
    static void EnterCall();
    static void LeaveCall() { --TheState().calls; }
    // Whether one more node error line may be logged in this run (one line says when the rest
    // are left out).
    static bool MayLogErrorLine();
    static bool Running() { return TheState().depth > 0; }
    static std::uint64_t Steps() { return TheState().maxSteps - static_cast<std::uint64_t>(TheState().stepsLeft); }

private:
    using State = RunState;
    static State& TheState() { return gRunState; }
    static void StepLimit();
    [[noreturn]] static void StackLimit();
};

// Bounds the native stack of the syntax-tree builder the same way.
class StackProbe {
public:
    explicit StackProbe(std::size_t budget);
    bool Exceeded() const {
        return _base - static_cast<const char*>(__builtin_frame_address(0)) > static_cast<std::ptrdiff_t>(_budget);
    }

private:
    const char* _base;
    std::size_t _budget;
};

}  // namespace VeskScript
