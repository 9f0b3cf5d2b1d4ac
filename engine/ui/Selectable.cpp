/*
 * Keeps a control's tint in step with its state. The pointer handlers set two flags, _pressed and
 * _inside, and ApplyTint works the colour out afresh from them and from IsInteractable. It also
 * runs on enable and in each LateUpdate, so a change to Interactable or a canvas group shows
 * without a pointer event.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return Interactable && isActiveAndEnabled() && CanvasGroup::IsInteractable(gameObject());
}

engine::Graphic* Selectable::Target() const {
    if (engine::Graphic* g = TargetGraphic.Get()) return g;
    return static_cast<engine::Graphic*>(UiBehaviour::FirstOn(gameObject(), UiRole::Graphic));
}

void Selectable::ApplyTint() const {
    engine::Graphic* g = Target();
    if (!g) return;
    if (Transition != SelectableTransition::ColorTint) {
        g->SetStateTint(engine::Color::White());
        return;
    }
    // The order settles overlaps: disabled wins over pressed, and pressed over highlighted, since
    // a pressed control is also inside.
    engine::Color c = !IsInteractable() ? Colors.DisabledColor
                      : IsPressed()      ? Colors.PressedColor
                      : IsHighlighted()  ? Colors.HighlightedColor
                                         : Colors.NormalColor;
    g->SetStateTint(c * Colors.ColorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    _inside = true;
    ApplyTint();
}

// Clears the press even if the control became unusable meanwhile.
void Selectable::OnPointerUp(PointerEventData&) {
    _pressed = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _inside = true;
    ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    _inside = false;
    ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
    _pressed = false;
    _inside = false;
    if (engine::Graphic* g = Target()) g->SetStateTint(engine::Color::White());
}

}  // namespace engine
