#pragma once
// A scrolling view: dragging (or the mouse wheel) moves its content inside the viewport,
// kept so the content covers the viewport (or stays at its start when smaller), and the
// content glides on after a flick and slows down. Put a mask on the viewport to clip it.
#include "engine/math/Vector2.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public UiBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> Content;
    // None: the scroll view's own rectangle.
    Ref<RectTransform> Viewport;
    bool Horizontal = true;
    bool Vertical = true;
    // Elastic views are held at their ends like clamped ones.
    ScrollMovementType MovementType = ScrollMovementType::Elastic;
    bool Inertia = true;
    float DecelerationRate = 0.135f;  // share of the speed left after a second
    float ScrollSensitivity = 1.0f;
    UiEvent<Vector2> OnValueChanged;

    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = Vector2::Zero(); }
    // 0 at the left / bottom end, 1 at the right / top end.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    // The content's and the viewport's rectangles in the viewport's space.
    void Bounds(engine::Rect& content, engine::Rect& view) const;
    // How far the content must move (from where it would be after `delta`) to stay in bounds.
    Vector2 Offset(const Vector2& delta) const;
    void SetContentPosition(Vector2 p);

    bool _dragging = false;
    Vector2 _pointerStart;
    Vector2 _contentStart;
    Vector2 _prevPosition;
    Vector2 _velocity;
};

}  // namespace engine
