/*
 * Meters a script run through the shared gRunState. When the outermost guard opens, Begin resets
 * the counts, fixes the deadline and stack limit and gives engine::RunBudget a countdown. Steps
 * lower that countdown, and once it falls below zero Checkpoint settles the steps taken, weighs
 * the limits and either starts another stretch or throws a ScriptError. End puts the countdown out
 * of reach again.
 */
#include "script/interpreter/RunGuard.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/reflect/Collections.h"
#include "script/interpreter/ScriptError.h"

namespace VeskScript {

namespace {
// The clock is read once in so many steps.
constexpr std::int64_t kStepsBetweenClockReads = 1024;

void StartStretch(RunState& s) {
    // The last stretch is cut to what is left, so the first step past maxSteps lands in
    // Checkpoint: with 50 steps left the stretch is 50, and the 51st step fails.
    std::uint64_t left = s.used < s.maxSteps ? s.maxSteps - s.used : 0;
    s.stretch = static_cast<std::int64_t>(std::min<std::uint64_t>(left, kStepsBetweenClockReads));
    engine::RunBudget::countdown = s.stretch;
}
}  // namespace

RunLimits& RunGuard::Limits() {
    static RunLimits limits;
    return limits;
}

// Copies the limits, so a change to them reaches the step, time and call counts at the next run;
// maxErrorLines alone is read afresh for each line.
void RunGuard::Begin() {
    RunState& s = gRunState;
    const RunLimits& l = Limits();
    s.maxSteps = l.maxSteps;
    s.used = 0;
    s.spent = false;
    s.spentByTime = false;
    s.maxMilliseconds = l.maxMilliseconds;
    s.start = s.lastCheck = std::chrono::steady_clock::now();
    s.longest = {};
    s.deadline = s.lastCheck +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                     std::chrono::duration<double, std::milli>(l.maxMilliseconds));
    s.calls = 0;
    s.maxCalls = l.maxCallDepth;
    const char* base = static_cast<const char*>(__builtin_frame_address(0));
    // An address too low to subtract from gives null, and no frame lies below null, so the stack
    // check then passes.
    s.stackLimit = base > reinterpret_cast<const char*>(l.maxStackBytes) ? base - l.maxStackBytes : nullptr;
    s.errorLines = 0;
    StartStretch(s);
    engine::RunBudget::overdrawn = &RunGuard::Checkpoint;
    engine::AllocationBudget::Begin(l.maxAllocationBytes);
    engine::RunBudget::BeginLog(l.maxLogLines);
}

void RunGuard::End() {
    engine::AllocationBudget::End();
    engine::RunBudget::EndLog();
    engine::RunBudget::countdown = INT64_MAX;
    engine::RunBudget::overdrawn = nullptr;
    gRunState.stackLimit = nullptr;
}

std::uint64_t RunGuard::Steps() {
    const RunState& s = gRunState;
    if (s.depth == 0) return s.used;
    // With a stretch of 1024 and the countdown at 1000, 24 steps are added to used.
    return s.used + static_cast<std::uint64_t>(std::max<std::int64_t>(0, s.stretch - engine::RunBudget::countdown));
}

void RunGuard::Checkpoint() {
    RunState& s = gRunState;
    if (s.depth == 0) {
        engine::RunBudget::countdown = INT64_MAX;
        return;
    }
    // Past the stretch's end by more than a step: work charged ahead and not done yet.
    const std::int64_t ahead = -engine::RunBudget::countdown - 1;
    // Single steps arrive here with the countdown at -1, so a stretch of 1024 adds 1025. A charge
    // of 5000 on a fresh stretch leaves -3976 and adds 5000, of which 3975 count as ahead.
    s.used += static_cast<std::uint64_t>(s.stretch - engine::RunBudget::countdown);
    bool overSteps = s.used > s.maxSteps;
    bool overTime = false;
    if (!overSteps && !s.spent) {
        auto now = std::chrono::steady_clock::now();
        s.longest = std::max(s.longest, now - s.lastCheck);
        s.lastCheck = now;
        auto next = s.longest;
        // Four times the run's pace so far: a large text goes to fresh memory, dearer by the
        // byte than the small ones before it.
        if (ahead > 0 && s.used > 0)
            next = std::max(next, (now - s.start) * 4 * ahead / static_cast<std::int64_t>(s.used));
        // With a longest stretch of 8 ms and a limit of 100 ms, a run at 93 ms ends here, as
        // another such stretch would end at 101.
        overTime = now + next >= s.deadline;
    }
    if (s.spent || overSteps || overTime) {
        if (!s.spent) s.spentByTime = overTime;
        s.spent = true;
        s.stretch = 0;
        // The next step drops this to -1 and comes back to throw again, so a run that catches the
        // error can't go on. The first cause is kept for the message.
        engine::RunBudget::countdown = 0;
        if (s.spentByTime) throw ScriptError(fmt::format("Script ran longer than {} ms", s.maxMilliseconds));
        throw ScriptError(fmt::format("Script ran longer than {} steps", s.maxSteps));
    }
    StartStretch(s);
}

void RunGuard::CallLimit() {
    // Takes back the count EnterCall made just before coming here.
    --gRunState.calls;
    throw ScriptError(fmt::format("Script calls nested deeper than {}", gRunState.maxCalls));
}

bool RunGuard::MayLogErrorLine() {
    RunState& s = gRunState;
    if (s.depth == 0) return true;
    int n = ++s.errorLines;
    int max = Limits().maxErrorLines;
    if (n == max + 1) engine::Log::Error("Script error lines past this one are left out of this run");
    return n <= max;
}

void RunGuard::StackLimit() { throw ScriptError("Script nested too deeply"); }

StackProbe::StackProbe(std::size_t budget)
    : _base(static_cast<const char*>(__builtin_frame_address(0))), _budget(budget) {}

}  // namespace VeskScript
