/*
 * Runs a frame as a fixed order of stages, each a sorted list of hooks, with the routine scheduler
 * called at set points between them. StepReal and RunFor both go through Step, which updates Time
 * before the first stage so that hooks already see the new frame's values. Fixed steps draw on an
 * accumulator of scaled time that carries over between frames. Hooks removed during a frame are
 * only flagged, and are freed once no Step is active.
 */
#include "engine/loop/Loop.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"

namespace engine {

namespace {
struct HookEntry {
    std::uint64_t id;
    int order;
    std::uint64_t seq;
    std::string name;
    Loop::Hook hook;
    bool removed = false;
};
struct LoopState {
    // Entries are held by pointer, so a hook that adds hooks does not move the one running.
    std::vector<std::unique_ptr<HookEntry>> stages[static_cast<int>(FrameStage::Count)];
    std::uint64_t nextId = 1;
    double fixedAccumulator = 0;
    int maxFixedSteps = 4;
    bool quit = false;
    double lastReal = -1;
    int running = 0;
};
LoopState& S() {
    static LoopState s;
    return s;
}

void Insert(std::vector<std::unique_ptr<HookEntry>>& list, HookEntry e) {
    // Keeps the list sorted by order, then by seq. With orders 0, 0 and 5 in the list, a new hook
    // of order 0 lands after both zeros and before the 5.
    auto it = std::upper_bound(list.begin(), list.end(), e, [](const HookEntry& a, const std::unique_ptr<HookEntry>& b) {
        return a.order != b->order ? a.order < b->order : a.seq < b->seq;
    });
    list.insert(it, std::make_unique<HookEntry>(std::move(e)));
}

void EraseRemoved(LoopState& s) {
    for (auto& list : s.stages) std::erase_if(list, [](const std::unique_ptr<HookEntry>& e) { return e->removed; });
}
}  // namespace

// Puts the counters back to zero and the time scale to 1; the length of a fixed step is left as
// set.
void Time::Reset() {
    _time = _unscaledTime = _fixedTime = 0;
    _delta = _unscaledDelta = 0;
    _timeScale = 1;
    _frameCount = 0;
    _inFixed = false;
}

Loop::HookId Loop::AddHook(FrameStage stage, Hook hook, int order, std::string name) {
    auto& s = S();
    // Braced initialisers are evaluated left to right, so seq reads nextId after the increment:
    // the first hook gets id 1 and seq 2. Only the rising order of seq matters.
    HookEntry e{s.nextId++, order, s.nextId, std::move(name), std::move(hook)};
    Insert(s.stages[static_cast<int>(stage)], std::move(e));
    return HookId{s.nextId - 1};
}

void Loop::RemoveHook(HookId id) {
    auto& s = S();
    for (auto& list : s.stages)
        for (auto& e : list)
            if (e->id == id.value) e->removed = true;
    // While a frame runs the entry is only flagged, since the hook being removed may be the one
    // executing and freeing it would destroy its function mid-call. Step erases it at the end.
    if (s.running == 0) EraseRemoved(s);
}

void Loop::RunStage(FrameStage stage) {
    auto& list = S().stages[static_cast<int>(stage)];
    for (size_t i = 0; i < list.size(); ++i) {
        HookEntry& e = *list[i];
        if (e.removed) continue;
        // A hook that throws a std::exception is logged by name and the stage goes on with the
        // next hook.
        try {
            e.hook();
        } catch (const std::exception& ex) {
            Log::Errorf("Frame step '{}' failed: {}", e.name, ex.what());
        }
    }
}

void Loop::Step(double dt) {
    auto& s = S();
    if (dt < 0) dt = 0;
    // The virtual clock moves before the first stage, so hooks that read Clock agree with the Time
    // values set below.
    if (Clock::IsVirtual()) Clock::Advance(dt);
    ++s.running;
    Time::_frameCount++;
    Time::_unscaledDelta = static_cast<float>(dt);
    Time::_unscaledTime += dt;
    double scaled = dt * Time::_timeScale;
    Time::_delta = static_cast<float>(scaled);
    Time::_time += scaled;

    RunStage(FrameStage::Messages);
    RunStage(FrameStage::Input);
    RunStage(FrameStage::Start);

    // Fixed steps on scaled time.
    double fixed = Time::_fixedDelta;
    if (Time::_timeScale > 0) {
        // With a fixed step of 0.02 and an empty accumulator, a frame of 0.05 runs two steps and
        // carries 0.01 into the next frame.
        s.fixedAccumulator += scaled;
        int steps = 0;
        // A frame of exactly n fixed steps always gets its n steps: the step is a float, so
        // allow a sliver of it for rounding.
        const double slack = fixed * 1e-3;
        while (s.fixedAccumulator >= fixed - slack && steps < s.maxFixedSteps) {
            s.fixedAccumulator -= fixed;
            ++steps;
            Time::_inFixed = true;
            Time::_fixedTime += fixed;
            RunStage(FrameStage::FixedUpdate);
            RunStage(FrameStage::Physics);
            RoutineScheduler::Instance().RunFixedStep();
            Time::_inFixed = false;
        }
        // When the cap is hit, whole steps still owed are dropped and only the remainder is kept.
        // With a step of 0.02 and a cap of 4, a frame of 0.25 leaves 0.17 after the fourth step,
        // which becomes about 0.01.
        if (steps == s.maxFixedSteps && s.fixedAccumulator > fixed) s.fixedAccumulator = std::fmod(s.fixedAccumulator, fixed);
        // The slack lets a step run on slightly too little time, which leaves a tiny negative
        // rest; it is cleared here.
        if (s.fixedAccumulator < 0) s.fixedAccumulator = 0;
    }

    RunStage(FrameStage::Update);
    RoutineScheduler::Instance().RunFrame();
    RunStage(FrameStage::Routines);
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::LateUpdate);
    RunStage(FrameStage::Render);
    RunStage(FrameStage::Destroy);
    // Routines waiting for the end of the frame wake after the Destroy hooks and before the
    // EndOfFrame hooks.
    RoutineScheduler::Instance().RunEndOfFrame();
    RunStage(FrameStage::EndOfFrame);
    --s.running;
    if (s.running == 0) EraseRemoved(s);
}

void Loop::StepReal() {
    auto& s = S();
    double now = Clock::Monotonic();
    // The first frame has no earlier reading and counts as 1/60 s. A negative difference, as after
    // a switch to a virtual clock, is clamped to 0 by Step.
    double dt = s.lastReal < 0 ? 1.0 / 60.0 : now - s.lastReal;
    s.lastReal = now;
    if (dt > 0.25) dt = 0.25;  // a stall (debugger, suspend) counts as a quarter second
    Step(dt);
}

void Loop::RunFor(double seconds, double dt) {
    double elapsed = 0;
    // The small tolerance keeps rounding in the sum from adding an extra frame. Time is covered in
    // whole frames: 0.05 s at a dt of 0.02 runs three. dt must be positive, as elapsed grows only
    // by it.
    while (elapsed + 1e-9 < seconds && !QuitRequested()) {
        Step(dt);
        elapsed += dt;
    }
}

// At least 1, because a cap of 0 would keep the fixed-step loop from ever being entered.
void Loop::SetMaxFixedStepsPerFrame(int n) { S().maxFixedSteps = std::max(1, n); }
bool Loop::QuitRequested() { return S().quit; }
void Loop::RequestQuit() { S().quit = true; }

// Registered hooks and the cap on fixed steps are kept. Setting lastReal to -1 makes the next
// StepReal count as a first frame.
void Loop::Reset() {
    auto& s = S();
    s.fixedAccumulator = 0;
    s.quit = false;
    s.lastReal = -1;
    Time::Reset();
}

}  // namespace engine
