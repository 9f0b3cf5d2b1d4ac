#pragma once
// The moments of an animator state that can be subscribed to.
enum class AnimationEventType : int {
    STATE_ENTER = 0,
    STATE_END = 1,
    STATE_ENTER_TRANSITION_END = 2,
    STATE_EXIT_TRANSITION_START = 3
};
