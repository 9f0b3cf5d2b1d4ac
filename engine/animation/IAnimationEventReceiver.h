#pragma once
// A behaviour that takes the clip events of the animator or animation on its object. It
// dispatches on the event's function name itself.
#include "engine/animation/AnimationEvent.h"

namespace engine {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

}  // namespace engine

namespace engine {
class GameObject;
// Hands the event to every enabled receiver on the object; false when none took it.
bool SendAnimationEvent(GameObject* target, const AnimationEvent& e);
}  // namespace engine
