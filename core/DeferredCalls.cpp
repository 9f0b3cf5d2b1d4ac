/*
 * Gives four public calls one shared path: each picks a kind of wait, Start checks the arguments
 * and launches the coroutine on the component, and Later waits once and then runs the action. The
 * component owns the running routine, so its lifetime decides whether the action is ever reached.
 */
#include "core/DeferredCalls.h"

namespace {

enum class When { NextFrame, EndOfFrame, GameSeconds, RealSeconds };

// The parameters are taken by value because the coroutine outlives the call that started it; a
// reference to the caller's action could dangle by the time the wait ends.
engine::Routine Later(When when, float time, std::function<void()> onEnd) {
    switch (when) {
        case When::NextFrame: co_await engine::NextFrame(); break;
        case When::EndOfFrame: co_await engine::WaitForEndOfFrame(); break;
        case When::GameSeconds: co_await engine::WaitForSeconds(time); break;
        case When::RealSeconds: co_await engine::WaitForSecondsRealtime(time); break;
    }
    if (onEnd) onEnd();
}

engine::RoutineId Start(engine::Behaviour* component, When when, float time, std::function<void()> onEnd) {
    // With no component or no action nothing is started, and the caller gets a default routine id.
    if (!component || !onEnd) return {};
    return component->StartCoroutine(Later(when, time, std::move(onEnd)));
}

}  // namespace

engine::RoutineId DeferredCalls::InvokeNextFrame(engine::Behaviour* component, std::function<void()> onEnd) {
    return Start(component, When::NextFrame, 0, std::move(onEnd));
}

engine::RoutineId DeferredCalls::InvokeEndOfFrame(engine::Behaviour* component, std::function<void()> onEnd) {
    return Start(component, When::EndOfFrame, 0, std::move(onEnd));
}

engine::RoutineId DeferredCalls::InvokeAfter(engine::Behaviour* component, float time, std::function<void()> onEnd) {
    return Start(component, When::GameSeconds, time, std::move(onEnd));
}

engine::RoutineId DeferredCalls::InvokeAfterRealtime(engine::Behaviour* component, float time,
                                                     std::function<void()> onEnd) {
    return Start(component, When::RealSeconds, time, std::move(onEnd));
}
