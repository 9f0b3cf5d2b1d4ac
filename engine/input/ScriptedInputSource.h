#pragma once
// Input written down ahead for tests: each event is given the frame (Time::FrameCount()) in
// which the game should see it; events for past frames arrive at the next poll.
#include <cstdint>
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

class ScriptedInputSource : public InputSource {
public:
    ScriptedInputSource& TouchDown(int frame, int finger, Vector2 position);
    ScriptedInputSource& TouchMove(int frame, int finger, Vector2 position);
    ScriptedInputSource& TouchUp(int frame, int finger, Vector2 position);
    ScriptedInputSource& TouchCancel(int frame, int finger);
    // Down in `frame`, up in the next.
    ScriptedInputSource& Tap(int frame, Vector2 position, int finger = 0);
    // Down at `from` in `frame`, moving evenly to `to` over `frames` frames, up there a frame later.
    ScriptedInputSource& Drag(int frame, Vector2 from, Vector2 to, int frames, int finger = 0);

    ScriptedInputSource& KeyDown(int frame, KeyCode key);
    ScriptedInputSource& KeyUp(int frame, KeyCode key);
    // Down in `frame`, up in the next.
    ScriptedInputSource& KeyPress(int frame, KeyCode key);

    ScriptedInputSource& MouseDown(int frame, int button, Vector2 position);
    ScriptedInputSource& MouseUp(int frame, int button, Vector2 position);
    ScriptedInputSource& MouseMove(int frame, Vector2 position);
    ScriptedInputSource& Scroll(int frame, Vector2 delta);

    // Any event, for the frame given.
    ScriptedInputSource& At(int frame, InputEvent event);

    void SetTouchSupported(bool supported) { _touchSupported = supported; }
    bool Pending() const { return !_queue.empty(); }
    void Clear() { _queue.clear(); }

    void Collect(std::vector<InputEvent>& out) override;
    bool TouchSupported() const override { return _touchSupported; }

private:
    struct Entry {
        int frame;
        std::uint64_t seq;
        InputEvent event;
    };
    std::vector<Entry> _queue;  // by frame, then by the order written
    std::uint64_t _seq = 0;
    bool _touchSupported = true;
};

}  // namespace engine
