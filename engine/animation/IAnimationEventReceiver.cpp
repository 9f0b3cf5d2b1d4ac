/*
 * Passes an animation event to the active receivers among an object's behaviours.
 */
#include "engine/animation/IAnimationEventReceiver.h"

#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

bool SendAnimationEvent(GameObject* target, const AnimationEvent& e) {
    if (!target) return false;
    // Collected as references before the first call, because a handler may destroy or disable a
    // behaviour that is still to come; each is checked again just before its turn.
    std::vector<Ref<Behaviour>> receivers;
    for (Behaviour* b : target->GetComponents<Behaviour>())
        if (dynamic_cast<IAnimationEventReceiver*>(b)) receivers.emplace_back(b);
    bool any = false;
    for (auto& ref : receivers) {
        Behaviour* b = ref.Get();
        if (!b || !b->isActiveAndEnabled()) continue;
        any = true;
        dynamic_cast<IAnimationEventReceiver*>(b)->OnAnimationEvent(e);
    }
    return any;
}

}  // namespace engine
