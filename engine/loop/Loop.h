#pragma once
// The frame loop. Modules hook their work into the stages of a frame, in this order:
// messages, input, start, fixed steps (behaviours, physics, triggers), update, routines,
// tweens and delayed calls, late update, render, destruction, end of frame.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class FrameStage : int {
    Messages = 0,   // queued HTTP answers, SDK messages, window events
    Input,
    Start,          // Start of objects created since the last frame
    FixedUpdate,    // once per fixed step: behaviours' FixedUpdate
    Physics,        // once per fixed step: simulation and trigger callbacks
    Update,
    Routines,
    Tweens,         // tweens and delayed calls
    LateUpdate,
    Render,
    Destroy,        // objects destroyed this frame go away
    EndOfFrame,
    Count
};

class Loop {
public:
    using Hook = std::function<void()>;
    struct HookId {
        std::uint64_t value = 0;
        explicit operator bool() const { return value != 0; }
    };

    // Hooks run in stage order, and within a stage in the order of `order`, then of adding.
    static HookId AddHook(FrameStage stage, Hook hook, int order = 0, std::string name = {});
    static void RemoveHook(HookId id);

    // One frame of `dt` seconds of real time. With the virtual clock, the clock is advanced too.
    static void Step(double dt);
    // One frame measured on the clock (real or virtual).
    static void StepReal();
    // Frames of 1/60 s until `seconds` of game-loop time have passed (or Quit was asked).
    static void RunFor(double seconds, double dt = 1.0 / 60.0);

    // Fixed steps: exactly one per frame when dt equals the fixed step; otherwise as many as
    // the accumulated time needs, capped so a slow frame cannot spiral; none at time scale 0.
    static void SetMaxFixedStepsPerFrame(int n);

    static bool QuitRequested();
    static void RequestQuit();
    static void Reset();  // clears hooks' accumulated state and time (tests)

private:
    static void RunStage(FrameStage stage);
};

}  // namespace engine
