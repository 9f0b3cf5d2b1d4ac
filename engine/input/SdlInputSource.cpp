/*
 * Turns SDL's events into the engine's InputEvents. Each event enters through HandleEvent, which
 * translates it and puts it in _pending; Collect later hands that queue over and empties it. Keys
 * and buttons that are down are tracked beside the queue, so that losing focus can queue the
 * releases that SDL will not report. Positions pass through SizeOf, which asks the event's window
 * for its size and falls back to the size given to SetScreenSize.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/window/Window.h"

namespace engine {

std::shared_ptr<SdlInputSource> SdlInputSource::InstallForWindow() {
    // The shared pointer lives on the heap and is not deleted, so no static destructor ends the
    // source while other code may still run at exit.
    static auto* installed = new std::shared_ptr<SdlInputSource>();
    if (!*installed) {
        *installed = std::make_shared<SdlInputSource>();
        // The listener takes no ownership: once the source is gone, lock() answers null and the
        // event is ignored.
        std::weak_ptr<SdlInputSource> weak = *installed;
        Window::AddEventListener([weak](const SDL_Event& e) {
            if (auto source = weak.lock()) source->HandleEvent(e);
        });
    }
    // Outside the guard, so every call hands the source to Input again; only the creation and the
    // listener happen once.
    Input::SetSource(*installed);
    Input::Install();
    return *installed;
}

KeyCode SdlInputSource::KeyFromSdl(std::int32_t sdlKey) {
    // SDL's letter codes are the lower-case ASCII values, so the offset carries over: SDLK_c -
    // SDLK_a is 2 and gives KeyCode::A + 2. This needs KeyCode to keep its letters in an unbroken
    // run; the digits and F1 to F12 below need the same.
    if (sdlKey >= SDLK_a && sdlKey <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sdlKey - SDLK_a));
    if (sdlKey >= SDLK_0 && sdlKey <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sdlKey - SDLK_0));
    if (sdlKey >= SDLK_F1 && sdlKey <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sdlKey - SDLK_F1));
    switch (sdlKey) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // the phone's back key
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    // HandleEvent drops a key that maps to None.
    default: return KeyCode::None;
    }
}

void SdlInputSource::SetScreenSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    _fallback = {windowWidth, windowHeight, pixelWidth, pixelHeight};
}

SdlInputSource::Size SdlInputSource::SizeOf(std::uint32_t windowId) const {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // Without a window id the window under the mouse is asked; if there is none either, the
        // fallback answers.
        SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : SDL_GetMouseFocus();
        if (w) {
            Size s;
            SDL_GetWindowSize(w, &s.windowW, &s.windowH);
            SDL_GetWindowSizeInPixels(w, &s.pixelW, &s.pixelH);
            if (s.windowW > 0 && s.windowH > 0) return s;
        }
    }
    return _fallback;
}

// Scales window units to pixels and flips y, since SDL counts from the top. In an 800x600 window
// with 1600x1200 pixels, (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window size of zero
// scales by 1 instead of dividing by zero.
Vector2 SdlInputSource::FromWindow(std::uint32_t windowId, int x, int y) const {
    Size s = SizeOf(windowId);
    float sx = s.windowW > 0 ? static_cast<float>(s.pixelW) / s.windowW : 1.0f;
    float sy = s.windowH > 0 ? static_cast<float>(s.pixelH) / s.windowH : 1.0f;
    return {x * sx, s.pixelH - y * sy};
}

// Finger positions come as fractions of the window from 0 to 1, so only the pixel size matters:
// (0.25, 0.25) on 1600x1200 gives (400, 900).
Vector2 SdlInputSource::FromNormalized(std::uint32_t windowId, float x, float y) const {
    Size s = SizeOf(windowId);
    return {x * s.pixelW, (1.0f - y) * s.pixelH};
}

// A case that breaks has filled `out` and goes on to the tracking and the queue at the end; a case
// that returns has dropped the event or queued its own.
void SdlInputSource::HandleEvent(const SDL_Event& e) {
    using K = InputEvent::Kind;
    InputEvent out;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Repeats of a held key would enter it into _heldKeys again and again and look like new
        // presses.
        if (e.key.repeat) return;
        out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
        out.key = KeyFromSdl(e.key.keysym.sym);
        if (out.key == KeyCode::None) return;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;  // made up from a finger
        // The result also indexes _heldButtons, so buttons beyond these three must return before
        // they get that far.
        int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
        if (b < 0) return;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
        out.button = b;
        out.position = FromWindow(e.button.windowID, e.button.x, e.button.y);
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        out.kind = K::MouseMove;
        out.position = FromWindow(e.motion.windowID, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        out.kind = K::Scroll;
        out.scroll = {e.wheel.preciseX, e.wheel.preciseY};
        // A flipped wheel reports its amounts with the opposite sign; negating them gives the same
        // direction on every setup.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.scroll = -out.scroll;
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse
        out.kind = e.type == SDL_FINGERDOWN ? K::TouchDown : e.type == SDL_FINGERUP ? K::TouchUp : K::TouchMove;
        out.finger = e.tfinger.fingerId;
        out.position = FromNormalized(e.tfinger.windowID, e.tfinger.x, e.tfinger.y);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Releases that happen while another window has focus never arrive: let go now.
            for (KeyCode k : _heldKeys) {
                InputEvent up;
                up.kind = K::KeyUp;
                up.key = k;
                _pending.push_back(up);
            }
            _heldKeys.clear();
            for (int b = 0; b < 3; ++b)
                if (_heldButtons[b]) {
                    InputEvent up;
                    up.kind = K::MouseUp;
                    up.button = b;
                    // The focus event carries no mouse position, so the release happens where the
                    // mouse was last seen.
                    up.position = _lastMouse;
                    _pending.push_back(up);
                    _heldButtons[b] = false;
                }
        }
        return;
    default: return;
    }
    if (out.kind == K::KeyDown) _heldKeys.push_back(out.key);
    // Escape and the back key share one KeyCode, so the list can hold it twice; erasing by value
    // removes both entries.
    if (out.kind == K::KeyUp) std::erase(_heldKeys, out.key);
    if (out.kind == K::MouseDown || out.kind == K::MouseUp) _heldButtons[out.button] = out.kind == K::MouseDown;
    if (out.kind == K::MouseDown || out.kind == K::MouseUp || out.kind == K::MouseMove) _lastMouse = out.position;
    _pending.push_back(out);
}

void SdlInputSource::Collect(std::vector<InputEvent>& out) {
    // Appends in order of arrival and leaves what `out` already holds; clearing afterwards means
    // each event is handed over once.
    out.insert(out.end(), _pending.begin(), _pending.end());
    _pending.clear();
}

bool SdlInputSource::TouchSupported() const { return SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumTouchDevices() > 0; }

}  // namespace engine
