#include "script/interpreter/RunGuard.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/reflect/Collections.h"
#include "script/interpreter/ScriptError.h"

namespace VeskScript {

RunLimits& RunGuard::Limits() {
    static RunLimits limits;
    return limits;
}

RunGuard::RunGuard() {
    State& s = TheState();
    if (s.depth++ > 0) return;
    const RunLimits& l = Limits();
    s.maxSteps = l.maxSteps;
    s.stepsLeft = static_cast<std::int64_t>(l.maxSteps);
    s.calls = 0;
    s.stackBase = static_cast<const char*>(__builtin_frame_address(0));
    s.stackLimit = s.stackBase > reinterpret_cast<const char*>(l.maxStackBytes) ? s.stackBase - l.maxStackBytes : nullptr;
    s.errorLines = 0;
    engine::AllocationBudget::Begin(l.maxAllocationBytes);
}

RunGuard::~RunGuard() {
    State& s = TheState();
    if (--s.depth == 0) {
        engine::AllocationBudget::End();
        s.stepsLeft = INT64_MAX;
        s.stackLimit = nullptr;
    }
}

void RunGuard::EnterCall() {
    State& s = TheState();
    if (++s.calls > Limits().maxCallDepth) {
        --s.calls;
        throw ScriptError(fmt::format("Script calls nested deeper than {}", Limits().maxCallDepth));
    }
}

bool RunGuard::MayLogErrorLine() {
    State& s = TheState();
    if (s.depth == 0) return true;
    int n = ++s.errorLines;
    int max = Limits().maxErrorLines;
    if (n == max + 1) engine::Log::Error("Script error lines past this one are left out of this run");
    return n <= max;
}

void RunGuard::StepLimit() {
    State& s = TheState();
    if (s.depth == 0) {
        s.stepsLeft = INT64_MAX;
        return;
    }
    s.stepsLeft = 0;  // stays spent: every later step fails too
    throw ScriptError(fmt::format("Script ran longer than {} steps", s.maxSteps));
}

void RunGuard::StackLimit() { throw ScriptError("Script nested too deeply"); }

StackProbe::StackProbe(std::size_t budget)
    : _base(static_cast<const char*>(__builtin_frame_address(0))), _budget(budget) {}

}  // namespace VeskScript
