#pragma once
// The shared feedback of a button press and of a popup opening.
#include <functional>

namespace engine {
class Transform;
}

class UIUtility {
public:
    // Selection haptic, the "Click" sound and the tap ripple at the pointer; with `bump`, a
    // short squash of the button's scale.
    static void OnButtonClicked(engine::Transform* buttonTransform, bool bump);
    // The selection haptic alone.
    static void OnPopupShow();

    // The interface controller's tap ripple at the pointer, set by the controller when it
    // wakes; unset, there is no ripple.
    static inline std::function<void()> TriggerRiddle;
};
