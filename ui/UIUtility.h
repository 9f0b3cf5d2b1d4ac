#pragma once
// The shared feedback of a button press and of a popup opening.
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
};
