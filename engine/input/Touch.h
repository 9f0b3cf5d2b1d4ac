#pragma once
// One finger on the screen in this frame. Positions are in pixels from the bottom-left corner.
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the last frame; zero in the frame it began
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
