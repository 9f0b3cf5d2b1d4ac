#pragma once
// The base of the controls (buttons, toggles, input fields, drop-downs): whether it can be
// used, and its look per state (normal, hovered, pressed, disabled) as a tint on its target
// graphic. A canvas group above it that is not interactable makes it unusable too.
#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Graphic;

enum class SelectableTransition { None, ColorTint };

struct ColorBlock {
    engine::Color NormalColor = engine::Color::White();
    engine::Color HighlightedColor = engine::Color(0.9607843f, 0.9607843f, 0.9607843f, 1.0f);
    engine::Color PressedColor = engine::Color(0.7843137f, 0.7843137f, 0.7843137f, 1.0f);
    engine::Color DisabledColor = engine::Color(0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f);
    float ColorMultiplier = 1.0f;
    bool operator==(const ColorBlock&) const = default;
};

class Selectable : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool Interactable = true;
    SelectableTransition Transition = SelectableTransition::ColorTint;
    ColorBlock Colors;
    // The graphic the tint goes on; none uses the graphic on the same object.
    Ref<engine::Graphic> TargetGraphic;

    // Usable: enabled, Interactable, and every canvas group above allows it.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed && _inside; }
    bool IsHighlighted() const { return _inside; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }

    engine::Graphic* Target() const;

protected:
    void ApplyTint() const;

private:
    bool _pressed = false;
    bool _inside = false;
};

}  // namespace engine
