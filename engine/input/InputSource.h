#pragma once
// Where input comes from: SDL's events on a device, a script in tests.
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Appends what happened since the last call, in order. Called once a frame.
    virtual void Collect(std::vector<InputEvent>& out) = 0;
    // The device has a touch screen (the mouse counts as touch 0 either way).
    virtual bool TouchSupported() const = 0;
};

}  // namespace engine
