#pragma once
// Runs an action later on a component's behalf: next frame, at the end of this frame, or after
// some seconds of game or real time. The call belongs to the component and is dropped when its
// object is deactivated or destroyed first. Answers the routine, for stopping it.
#include <functional>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

class DeferredCalls {
public:
    static engine::RoutineId InvokeNextFrame(engine::Behaviour* component, std::function<void()> onEnd);
    static engine::RoutineId InvokeEndOfFrame(engine::Behaviour* component, std::function<void()> onEnd);
    // Game time: scaled, and held while the time scale is 0.
    static engine::RoutineId InvokeAfter(engine::Behaviour* component, float time, std::function<void()> onEnd);
    // Real time: unaffected by the time scale.
    static engine::RoutineId InvokeAfterRealtime(engine::Behaviour* component, float time, std::function<void()> onEnd);
};
