#pragma once
// Subscribing to the moments of an animator's states, by polling the animator (always, in this
// game) or through the states' callback behaviours.
#include <string_view>

#include "actors/AnimatorPolling.h"

class AnimatorAnimationEventExtension {
public:
    static inline bool isUsingSMBMethod = false;

    static void AddEvent(engine::Animator& animator, std::string_view stateName, AnimationEventType eventType,
                         AnimatorPolling::Callback callback, int layer);
};
