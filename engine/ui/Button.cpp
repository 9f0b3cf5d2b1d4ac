/*
 * Runs OnClick for pointer clicks or direct presses while interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    OnClick.Invoke();
}

}  // namespace engine
