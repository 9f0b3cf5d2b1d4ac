#pragma once
// One raw happening from an input source, in the order it happened.
#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

struct InputEvent {
    enum class Kind { KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, Scroll, TouchDown, TouchMove, TouchUp, TouchCancel };
    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;         // 0 left, 1 right, 2 middle
    Vector2 position;       // pixels from the bottom-left corner
    Vector2 scroll;         // wheel steps
    std::int64_t finger = 0;  // the source's own finger number
};

}  // namespace engine
