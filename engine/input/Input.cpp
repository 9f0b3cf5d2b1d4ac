/*
 * Turns a stream of raw events into key, button and touch state that stays fixed between two calls
 * of Update. Update first ages the last frame's state, then applies the carried events and the
 * source's new ones through Apply until one conflicts with a change already made this frame; that
 * one and the rest wait. Mouse and touch feed each other: the left button drives a touch under
 * MouseFinger, and the first real finger drives button 0. All of it lives in the single InputState
 * behind S(), which has no lock.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/Loop.h"

namespace engine {

namespace {

constexpr int KeyTotal = static_cast<int>(KeyCode::Count);
constexpr int ButtonTotal = 3;
// The finger the mouse's left button plays.
constexpr std::int64_t MouseFinger = std::numeric_limits<std::int64_t>::min();

struct Tracked {
    std::int64_t raw;
    int fingerId;
    Vector2 position;
    Vector2 previous;  // at the end of the last frame
    TouchPhase phase;
};

// An ended touch stays in the list until the next Update so the game can read its last phase; this
// test keeps it from counting as active.
bool Over(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

struct InputState {
    std::shared_ptr<InputSource> source;
    bool hooked = false;
    bool multiTouch = true;
    std::array<bool, KeyTotal> held{}, down{}, up{};
    std::array<bool, ButtonTotal> buttonHeld{}, buttonDown{}, buttonUp{};
    Vector2 mouse;
    Vector2 scroll;
    std::vector<Tracked> touches;
    // A finger stays here until it lifts or is cancelled, so it does not turn into a touch halfway
    // when the first finger goes up.
    std::vector<std::int64_t> ignored;  // fingers beyond the first while multi-touch is off
    std::vector<InputEvent> carried;    // held over to the next frame
};

InputState& S() {
    static InputState s;
    return s;
}

// The pointer is into the touches vector, so it holds only until a touch is added or removed.
Tracked* FindTouch(std::int64_t raw) {
    for (auto& t : S().touches)
        if (t.raw == raw) return &t;
    return nullptr;
}

bool IsIgnored(std::int64_t raw) {
    auto& v = S().ignored;
    return std::find(v.begin(), v.end(), raw) != v.end();
}

// Touches are kept in order of arrival, so this is the oldest one still down.
const Tracked* Primary() {
    for (auto& t : S().touches)
        if (!Over(t.phase)) return &t;
    return nullptr;
}

// Takes the smallest id not in the list. With ids 0 and 1 down, once 0 has ended and been removed
// the next finger gets 0 again; until that removal it would get 2.
int FreeFingerId() {
    for (int id = 0;; ++id) {
        bool used = std::any_of(S().touches.begin(), S().touches.end(), [id](const Tracked& t) { return t.fingerId == id; });
        if (!used) return id;
    }
}

// The first finger on a phone is the mouse's left button, as far as the game can tell.
void MirrorPress(const Vector2& at) {
    auto& s = S();
    s.mouse = at;
    if (!s.buttonHeld[0] && !s.buttonUp[0]) s.buttonHeld[0] = s.buttonDown[0] = true;
}
void MirrorRelease(const Vector2& at) {
    auto& s = S();
    s.mouse = at;
    if (s.buttonHeld[0] && !s.buttonDown[0]) {
        s.buttonHeld[0] = false;
        s.buttonUp[0] = true;
    }
}

// Each returns false when the event must wait for the next frame (its key, button or finger
// already changed this frame the other way).
bool TouchDown(std::int64_t raw, const Vector2& at) {
    auto& s = S();
    if (Tracked* t = FindTouch(raw)) return !Over(t->phase);  // ended this frame: wait; else already down
    if (IsIgnored(raw)) return true;
    // Read before the push below, after which the new touch itself would count as active.
    bool anyActive = Primary() != nullptr;
    if (!s.multiTouch && anyActive) {
        s.ignored.push_back(raw);
        return true;
    }
    s.touches.push_back({raw, FreeFingerId(), at, at, TouchPhase::Began});
    if (raw != MouseFinger && !anyActive) MirrorPress(at);
    return true;
}

bool TouchMove(std::int64_t raw, const Vector2& at) {
    if (IsIgnored(raw)) return true;
    Tracked* t = FindTouch(raw);
    if (!t) return true;
    if (Over(t->phase)) return false;
    bool primary = Primary() == t;
    t->position = at;
    // Began is kept through moves in the first frame, so the game does not miss the start. Later
    // the comparison is with the last frame's position: a finger that moves away and back within
    // one frame is Stationary.
    if (t->phase != TouchPhase::Began) t->phase = at != t->previous ? TouchPhase::Moved : TouchPhase::Stationary;
    if (raw != MouseFinger && primary) S().mouse = at;
    return true;
}

bool TouchEnd(std::int64_t raw, const Vector2* at, TouchPhase phase) {
    auto& s = S();
    if (IsIgnored(raw)) {
        s.ignored.erase(std::remove(s.ignored.begin(), s.ignored.end(), raw), s.ignored.end());
        return true;
    }
    Tracked* t = FindTouch(raw);
    if (!t || Over(t->phase)) return true;
    if (t->phase == TouchPhase::Began) return false;  // a tap within one frame ends in the next
    // Asked before the phase changes, because Primary skips ended touches and would name another
    // finger.
    bool primary = Primary() == t;
    // A cancel brings no position, so the touch keeps its last one.
    if (at) t->position = *at;
    t->phase = phase;
    if (raw != MouseFinger && primary) MirrorRelease(t->position);
    return true;
}

bool KeyIndex(KeyCode key, int& index) {
    index = static_cast<int>(key);
    return key != KeyCode::None && index > 0 && index < KeyTotal;
}

// True means the event is used up, which includes events that are ignored, such as an unknown key
// or button. False means it must be tried again next frame, so a refusing branch has to return
// before it changes any state.
bool Apply(const InputEvent& e) {
    auto& s = S();
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: {
        int k;
        if (!KeyIndex(e.key, k)) return true;
        if (e.kind == K::KeyDown) {
            if (s.up[k]) return false;
            // A repeated KeyDown for a held key changes nothing, so `down` is set only for the
            // first press.
            if (!s.held[k]) s.held[k] = s.down[k] = true;
        } else {
            if (s.down[k]) return false;
            if (s.held[k]) {
                s.held[k] = false;
                s.up[k] = true;
            }
        }
        return true;
    }
    case K::MouseDown: {
        int b = e.button;
        if (b < 0 || b >= ButtonTotal) return true;
        if (s.buttonUp[b]) return false;
        if (b == 0) {
            // Tested before TouchDown so its result can be dropped: an ended touch is the one case
            // it refuses.
            if (Tracked* t = FindTouch(MouseFinger); t && Over(t->phase)) return false;
            TouchDown(MouseFinger, e.position);
        }
        s.mouse = e.position;
        if (!s.buttonHeld[b]) s.buttonHeld[b] = s.buttonDown[b] = true;
        return true;
    }
    case K::MouseUp: {
        int b = e.button;
        if (b < 0 || b >= ButtonTotal) return true;
        if (s.buttonDown[b]) return false;
        if (b == 0) {
            // The same for the release: a touch still in Began is the one case TouchEnd refuses.
            if (Tracked* t = FindTouch(MouseFinger); t && t->phase == TouchPhase::Began) return false;
            TouchEnd(MouseFinger, &e.position, TouchPhase::Ended);
        }
        s.mouse = e.position;
        if (s.buttonHeld[b]) {
            s.buttonHeld[b] = false;
            s.buttonUp[b] = true;
        }
        return true;
    }
    case K::MouseMove:
        s.mouse = e.position;
        if (s.buttonHeld[0]) TouchMove(MouseFinger, e.position);
        return true;
    // Adds up within the frame: two events of (0, 1) are read as (0, 2).
    case K::Scroll: s.scroll += e.scroll; return true;
    case K::TouchDown: return TouchDown(e.finger, e.position);
    case K::TouchMove: return TouchMove(e.finger, e.position);
    case K::TouchUp: return TouchEnd(e.finger, &e.position, TouchPhase::Ended);
    case K::TouchCancel: return TouchEnd(e.finger, nullptr, TouchPhase::Canceled);
    }
    return true;
}

}  // namespace

void Input::Install() {
    auto& s = S();
    if (s.hooked) return;
    s.hooked = true;
    Loop::AddHook(FrameStage::Input, [] { Update(); }, 0, "input");
}

void Input::SetSource(std::shared_ptr<InputSource> source) { S().source = std::move(source); }
InputSource* Input::Source() { return S().source.get(); }

void Input::Update() {
    auto& s = S();
    // Touches that ended last frame have been visible for one whole frame and go now, before new
    // events can reuse their finger.
    std::erase_if(s.touches, [](const Tracked& t) { return Over(t.phase); });
    s.down.fill(false);
    s.up.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.scroll = Vector2::Zero();
    for (auto& t : s.touches) {
        t.previous = t.position;
        // Clearing Began here is what lets a carried release through. For a down and up collected
        // together, the down applies in this frame and the up in the next.
        t.phase = TouchPhase::Stationary;
    }

    // Carried events come before the newly collected ones because they happened earlier. Down, up,
    // down of one key in a single batch therefore spreads over three frames.
    std::vector<InputEvent> events = std::move(s.carried);
    s.carried.clear();
    if (s.source) s.source->Collect(events);
    // Once one event waits, everything after it waits too, so the order stays as it happened.
    bool waiting = false;
    for (const InputEvent& e : events) {
        if (!waiting && Apply(e)) continue;
        waiting = true;
        s.carried.push_back(e);
    }
}

void Input::Reset() {
    auto& s = S();
    // The loop hook outlives the reset, so the flag is kept; otherwise the next Install would add
    // a second hook. The source is dropped and has to be set again.
    bool hooked = s.hooked;
    s = InputState();
    s.hooked = hooked;
}

int Input::TouchCount() {
    int n = static_cast<int>(S().touches.size());
    // Switching multi-touch off does not remove fingers already tracked, so the count is capped
    // here.
    return S().multiTouch ? n : std::min(n, 1);
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) {
        Log::Warningf("Input::GetTouch({}) is out of range ({} touches)", index, TouchCount());
        return {};
    }
    // The index is only a place in the list and shifts when an earlier touch goes; fingerId is
    // what follows one finger across frames.
    const Tracked& t = S().touches[index];
    Touch out;
    out.fingerId = t.fingerId;
    out.position = t.position;
    out.phase = t.phase;
    // From (10, 10) to (14, 7) gives (4, -3). A touch in its first frame reports zero even if it
    // has already moved.
    out.deltaPosition = t.phase == TouchPhase::Began ? Vector2::Zero() : t.position - t.previous;
    return out;
}

bool Input::TouchSupported() { return S().source && S().source->TouchSupported(); }
bool Input::MultiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { S().multiTouch = enabled; }

bool Input::GetMouseButton(int button) { return button >= 0 && button < ButtonTotal && S().buttonHeld[button]; }
bool Input::GetMouseButtonDown(int button) { return button >= 0 && button < ButtonTotal && S().buttonDown[button]; }
bool Input::GetMouseButtonUp(int button) { return button >= 0 && button < ButtonTotal && S().buttonUp[button]; }
Vector3 Input::MousePosition() { return Vector3(S().mouse.x, S().mouse.y, 0.0f); }
Vector2 Input::MouseScrollDelta() { return S().scroll; }

namespace {
int MouseButtonOf(KeyCode key) {
    switch (key) {
    case KeyCode::Mouse0: return 0;
    case KeyCode::Mouse1: return 1;
    case KeyCode::Mouse2: return 2;
    default: return -1;
    }
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    // Mouse key codes are answered from the button arrays, so they also see a press mirrored from
    // a finger.
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButton(b);
    int k;
    return KeyIndex(key, k) && S().held[k];
}
bool Input::GetKeyDown(KeyCode key) {
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButtonDown(b);
    int k;
    return KeyIndex(key, k) && S().down[k];
}
bool Input::GetKeyUp(KeyCode key) {
    if (int b = MouseButtonOf(key); b >= 0) return GetMouseButtonUp(b);
    int k;
    return KeyIndex(key, k) && S().up[k];
}

bool Input::AnyKey() {
    auto& s = S();
    auto any = [](const auto& a) { return std::any_of(a.begin(), a.end(), [](bool b) { return b; }); };
    // A mirrored finger holds button 0, so touching the screen counts as a key too.
    return any(s.held) || any(s.buttonHeld);
}
bool Input::AnyKeyDown() {
    auto& s = S();
    auto any = [](const auto& a) { return std::any_of(a.begin(), a.end(), [](bool b) { return b; }); };
    return any(s.down) || any(s.buttonDown);
}

}  // namespace engine
