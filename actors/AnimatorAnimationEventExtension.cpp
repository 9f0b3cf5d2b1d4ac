/*
 * Routes a subscription for one moment of an animator state to one of two mechanisms. With the
 * flag off, its initial value, the request goes to the animator's polling component, added on
 * first need; with it on, the callback is chained into the slots of the CallbackSMB behaviours
 * found on that state.
 */
#include "actors/AnimatorAnimationEventExtension.h"

#include <string>

#include "actors/CallbackSMB.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

void AnimatorAnimationEventExtension::AddEvent(engine::Animator& animator, std::string_view stateName,
                                               AnimationEventType eventType, AnimatorPolling::Callback callback,
                                               int layer) {
    if (!isUsingSMBMethod) {
        AnimatorPolling* polling = animator.GetComponent<AnimatorPolling>();
        if (!polling) polling = animator.gameObject()->AddComponent<AnimatorPolling>();
        polling->AddEvent(stateName, eventType, std::move(callback), layer);
        return;
    }
    const int key = AnimatorPolling::StateKey(animator, stateName, layer);
    // Becomes true only when a CallbackSMB sits on the state; behaviours of other types are
    // skipped and do not count.
    bool found = false;
    for (engine::StateMachineBehaviour* b : animator.GetBehaviours(key, layer)) {
        auto* smb = dynamic_cast<CallbackSMB*>(b);
        if (!smb) continue;
        found = true;
        // The old chain and the new callback are both captured by value because the slot itself is
        // overwritten by the wrapper; earlier subscribers therefore run first.
        auto add = [&callback](AnimatorPolling::Callback& slot) {
            AnimatorPolling::Callback before = slot;
            AnimatorPolling::Callback added = callback;
            slot = [before, added](engine::Animator& a) {
                if (before) before(a);
                added(a);
            };
        };
        switch (eventType) {
            case AnimationEventType::STATE_ENTER: add(smb->enterAction); break;
            case AnimationEventType::STATE_END: add(smb->exitAction); break;
            case AnimationEventType::STATE_ENTER_TRANSITION_END: add(smb->startTransition); break;
            case AnimationEventType::STATE_EXIT_TRANSITION_START: add(smb->exitTransition); break;
        }
    }
    if (!found) engine::Log::Errorf("This animator does not have a state called {}", std::string(stateName));
}
