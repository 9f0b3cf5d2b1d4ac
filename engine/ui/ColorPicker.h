#pragma once
// An HSV colour picker: a saturation-value square (saturation across, value up) beside a hue
// bar. A press or a drag on either picks; every pick raises OnColorPicked with the colour.
// The preview graphic, when set, shows the colour. Both parts are drawn with vertex colours,
// which give the exact HSV gradients, so it needs no picture.
#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ColorPicker : public Graphic, public IPointerDownHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    // The hue bar's width and the gap before it, in local units.
    float HueBarWidth = 24.0f;
    float Spacing = 8.0f;
    Ref<engine::Graphic> Preview;
    UiEvent<const engine::Color&> OnColorPicked;

    float Hue() const { return _h; }
    float Saturation() const { return _s; }
    float Value() const { return _v; }
    engine::Color CurrentColor() const;
    // Shows a colour (alpha kept); listeners hear of it when `notify`.
    void SetColor(const engine::Color& c, bool notify = false);
    void SetHsv(float h, float s, float v, bool notify = false);

    // The two parts in local space.
    engine::Rect SquareRect() const;
    engine::Rect HueRect() const;
    // Picks at a point in local space: the square sets saturation and value, the bar the hue.
    bool PickAt(const Vector2& local);

    void PopulateMesh(UiMesh& mesh, const engine::Rect& rect) const override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

private:
    enum class Part { None, Square, Hue };
    void Pick(PointerEventData& e, bool begin);
    void Changed(bool notify);

    float _h = 0.0f, _s = 1.0f, _v = 1.0f, _a = 1.0f;
    Part _dragging = Part::None;
};

}  // namespace engine
