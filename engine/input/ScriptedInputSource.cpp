/*
 * Keeps a list of prepared input events sorted by frame and releases those that are due at each
 * Collect. The builder calls all end in At, which does the sorting, so a script may be written in
 * any frame order. Tap, Drag and KeyPress are put together from the single-event calls. Due events
 * are removed as they are handed over, so each is delivered once.
 */
#include "engine/input/ScriptedInputSource.h"

#include <algorithm>

#include "engine/loop/Time.h"

namespace engine {

namespace {
using K = InputEvent::Kind;
InputEvent Make(K kind) {
    InputEvent e;
    e.kind = kind;
    return e;
}
InputEvent Pointer(K kind, int finger, Vector2 position) {
    InputEvent e = Make(kind);
    e.finger = finger;
    e.position = position;
    return e;
}
InputEvent Key(K kind, KeyCode key) {
    InputEvent e = Make(kind);
    e.key = key;
    return e;
}
InputEvent Button(K kind, int button, Vector2 position) {
    InputEvent e = Make(kind);
    e.button = button;
    e.position = position;
    return e;
}
}  // namespace

ScriptedInputSource& ScriptedInputSource::At(int frame, InputEvent event) {
    // The running number breaks ties within a frame, so events for one frame keep the order they
    // were written in. Writing frames 3, 1, 3 stores 1, 3, 3 with the first 3 still ahead of the
    // second.
    Entry entry{frame, _seq++, event};
    auto it = std::upper_bound(_queue.begin(), _queue.end(), entry, [](const Entry& a, const Entry& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.seq < b.seq;
    });
    _queue.insert(it, entry);
    return *this;
}

ScriptedInputSource& ScriptedInputSource::TouchDown(int frame, int finger, Vector2 position) {
    return At(frame, Pointer(K::TouchDown, finger, position));
}
ScriptedInputSource& ScriptedInputSource::TouchMove(int frame, int finger, Vector2 position) {
    return At(frame, Pointer(K::TouchMove, finger, position));
}
ScriptedInputSource& ScriptedInputSource::TouchUp(int frame, int finger, Vector2 position) {
    return At(frame, Pointer(K::TouchUp, finger, position));
}
ScriptedInputSource& ScriptedInputSource::TouchCancel(int frame, int finger) {
    InputEvent e = Make(K::TouchCancel);
    e.finger = finger;
    return At(frame, e);
}
ScriptedInputSource& ScriptedInputSource::Tap(int frame, Vector2 position, int finger) {
    return TouchDown(frame, finger, position).TouchUp(frame + 1, finger, position);
}
ScriptedInputSource& ScriptedInputSource::Drag(int frame, Vector2 from, Vector2 to, int frames, int finger) {
    TouchDown(frame, finger, from);
    // At least one step, which also keeps the division below from dividing by zero.
    frames = std::max(frames, 1);
    // A drag from x 0 to 100 at frame 10 over 4 frames goes down at 10, moves to 25, 50, 75 and
    // 100 in frames 11 to 14, and lifts at 15.
    for (int i = 1; i <= frames; ++i) TouchMove(frame + i, finger, Vector2::Lerp(from, to, static_cast<float>(i) / frames));
    return TouchUp(frame + frames + 1, finger, to);
}

ScriptedInputSource& ScriptedInputSource::KeyDown(int frame, KeyCode key) { return At(frame, Key(K::KeyDown, key)); }
ScriptedInputSource& ScriptedInputSource::KeyUp(int frame, KeyCode key) { return At(frame, Key(K::KeyUp, key)); }
ScriptedInputSource& ScriptedInputSource::KeyPress(int frame, KeyCode key) {
    return KeyDown(frame, key).KeyUp(frame + 1, key);
}

ScriptedInputSource& ScriptedInputSource::MouseDown(int frame, int button, Vector2 position) {
    return At(frame, Button(K::MouseDown, button, position));
}
ScriptedInputSource& ScriptedInputSource::MouseUp(int frame, int button, Vector2 position) {
    return At(frame, Button(K::MouseUp, button, position));
}
ScriptedInputSource& ScriptedInputSource::MouseMove(int frame, Vector2 position) {
    InputEvent e = Make(K::MouseMove);
    e.position = position;
    return At(frame, e);
}
ScriptedInputSource& ScriptedInputSource::Scroll(int frame, Vector2 delta) {
    InputEvent e = Make(K::Scroll);
    e.scroll = delta;
    return At(frame, e);
}

void ScriptedInputSource::Collect(std::vector<InputEvent>& out) {
    int now = Time::FrameCount();
    // The list is sorted, so the first later entry ends the due part. At frame 5, entries for 3
    // and 5 go out and one for 6 stays.
    auto end = std::find_if(_queue.begin(), _queue.end(), [now](const Entry& e) { return e.frame > now; });
    for (auto it = _queue.begin(); it != end; ++it) out.push_back(it->event);
    _queue.erase(_queue.begin(), end);
}

}  // namespace engine
