#pragma once
// Input as the game polls it, the same for the whole frame. The mouse's left button is
// touch 0 on the desktop; the first finger on a phone is the mouse's left button. A press
// and release that fall between two frames are seen in two frames, so no press is lost.
#include <memory>

#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Input {
public:
    // Hooks the poll into the frame's input stage. Once.
    static void Install();
    static void SetSource(std::shared_ptr<InputSource> source);
    static InputSource* Source();
    // The frame's poll (hooked by Install; tests may call it).
    static void Update();
    // Forgets every key, button and touch (tests).
    static void Reset();

    static int TouchCount();
    // A warning and an empty touch for an index out of range.
    static Touch GetTouch(int index);
    static bool TouchSupported();
    // Off: only the first finger down is reported.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left corner; z is 0.
    static Vector3 MousePosition();
    static Vector2 MouseScrollDelta();

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // A key or mouse button is held / went down this frame.
    static bool AnyKey();
    static bool AnyKeyDown();
    // The back key (Escape; the phone's back) went down this frame.
    static bool BackPressed() { return GetKeyDown(KeyCode::Escape); }
};

}  // namespace engine
