#pragma once
// The limits of a run. Scripts come from an outside configuration service, so each run (a
// Script.Run, or a callable called from the game) is bounded in steps, time, nested script
// calls, native stack, allocation and log lines: an endless loop or recursion ends in a script
// error and the game goes on. Guards nest; the outermost one starts and ends the count.
//
// A step is one pass of a loop or one call; host calls charge the work they do on texts and
// collections as steps too. The clock is read only every so many steps, and a run stops as soon
// as its next stretch of steps, if it took as long as the longest so far, would end past the
// time limit: a loop whose passes each copy a long text stops before the limit, not a pass
// after it. Work charged ahead of a long host call (a text to copy) is weighed the same way,
// at the run's own pace so far, before the call does it.
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "engine/reflect/RunBudget.h"

namespace VeskScript {

struct RunLimits {
    std::uint64_t maxSteps = 5'000'000;             // loop passes and calls per run
    double maxMilliseconds = 100;                   // wall-clock time per run
    int maxCallDepth = 200;                         // script function calls open at once
    std::size_t maxAllocationBytes = 64u << 20;     // collections, arrays, texts and boxes made by the run
    std::size_t maxStackBytes = 2u << 20;           // native stack the evaluator may use
    int maxErrorLines = 50;                         // node error lines logged per run
    int maxLogLines = 100;                          // lines a run writes through the console and debug log
};

// The counts of the run going on (main thread only).
struct RunState {
    int depth = 0;
    std::uint64_t maxSteps = 0;
    std::uint64_t used = 0;        // steps before the current stretch
    std::int64_t stretch = 0;      // the countdown's value when the current stretch began
    bool spent = false;            // a limit was crossed: every later step fails too
    bool spentByTime = false;
    std::chrono::steady_clock::time_point deadline;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point lastCheck;   // when the clock was last read
    std::chrono::steady_clock::duration longest{};     // the longest stretch between two reads
    double maxMilliseconds = 0;
    int calls = 0;
    int maxCalls = 0;
    // The evaluator's stack may not grow below this address (none outside a run).
    const char* stackLimit = nullptr;
    int errorLines = 0;
};
inline RunState gRunState;

class RunGuard {
public:
    RunGuard() {
        if (gRunState.depth > 0) CheckStack();  // before counting: a guard that throws is never left
        if (gRunState.depth++ == 0) Begin();
    }
    ~RunGuard() {
        if (--gRunState.depth == 0) End();
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

    static RunLimits& Limits();

    // Counts one step; throws past the step or time limit.
    static void Step() {
        if (--engine::RunBudget::countdown < 0) Checkpoint();
    }
    // A script call opens (one step) and closes.
    static void EnterCall() {
        RunState& s = gRunState;
        if (++s.calls > s.maxCalls) CallLimit();
        CheckStack();
        Step();
    }
    static void LeaveCall() { --gRunState.calls; }
    static void CheckStack() {
        if (static_cast<const char*>(__builtin_frame_address(0)) < gRunState.stackLimit) StackLimit();
    }
    // Whether one more node error line may be logged in this run (one line says when the rest
    // are left out).
    static bool MayLogErrorLine();
    static bool Running() { return gRunState.depth > 0; }
    // Steps taken so far in this run.
    static std::uint64_t Steps();

private:
    static void Begin();
    static void End();
    static void Checkpoint();
    [[noreturn]] static void CallLimit();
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
