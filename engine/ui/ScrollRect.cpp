/*
 * Moves a content rectangle behind a view by dragging, by wheel and by coasting after release.
 * Drag and wheel work out a target, Offset gives the correction that keeps the view covered, and
 * SetContentPosition applies the result and reports the change. LateUpdate measures the speed
 * while a drag lasts and afterwards uses it to coast. Limits are worked out in the view's local
 * space.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = Viewport.Get()) return v;
    return rectTransform();
}

// Gives both rectangles in the view's local space. The content goes through its world corners, so
// scaled or turned content is boxed as it appears there. Without content both are the view, which
// leaves nothing to scroll.
void ScrollRect::Bounds(engine::Rect& content, engine::Rect& view) const {
    RectTransform* v = View();
    view = v->GetRect();
    RectTransform* c = Content.Get();
    if (!c) {
        content = view;
        return;
    }
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& w : corners) {
        Vector3 l = v->transform()->InverseTransformPoint(w);
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x);
        y0 = std::min(y0, l.y);
        y1 = std::max(y1, l.y);
    }
    content = engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

Vector2 ScrollRect::Offset(const Vector2& delta) const {
    Vector2 offset;
    if (MovementType == ScrollMovementType::Unrestricted) return offset;
    engine::Rect content, view;
    Bounds(content, view);
    // Content smaller than the view is held as if it filled the view, about its pivot.
    Vector2 pivot = Content ? Content->Pivot() : Vector2(0.5f, 0.5f);
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !Horizontal) || (axis == 1 && !Vertical)) continue;
        float cmin = content.Min()[axis] + delta[axis], cmax = content.Max()[axis] + delta[axis];
        float size = cmax - cmin, viewSize = view.Size()[axis];
        if (size < viewSize) {
            // Content of 60 in a view of 100 lacks 40: pivot 0 adds it all at the high end, so the
            // content rests against the low edge, and pivot 1 does the reverse.
            float grow = viewSize - size;
            cmin -= grow * pivot[axis];
            cmax += grow * (1.0f - pivot[axis]);
        }
        float minOffset = view.Min()[axis] - cmin, maxOffset = view.Max()[axis] - cmax;
        if (minOffset < -0.001f) offset[axis] = minOffset;
        else if (maxOffset > 0.001f) offset[axis] = maxOffset;
    }
    return offset;
}

// Holds any axis that does not scroll where it is, and raises OnValueChanged only when the
// position really changes.
void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = Content.Get();
    if (!c) return;
    Vector2 now = c->AnchoredPosition();
    if (!Horizontal) p.x = now.x;
    if (!Vertical) p.y = now.y;
    if (p == now) return;
    c->SetAnchoredPosition(p);
    OnValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = Vector2::Zero(); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !Content) return;
    // From where the finger went down, so the content stays under it past the drag threshold.
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(View(), e.pressPosition, nullptr, local)) return;
    _pointerStart = local;
    _contentStart = Content->AnchoredPosition();
    // Starts the speed measurement from the content's present place, so the first sample has no
    // jump in it.
    _prevPosition = _contentStart;
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || !isActiveAndEnabled() || !Content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(View(), e.position, nullptr, local)) return;
    // Measured from the drag's start, not step by step: after pulling 50 past a limit, the pointer
    // must come back 50 before the content moves again.
    Vector2 target = _contentStart + (local - _pointerStart);
    Vector2 now = Content->AnchoredPosition();
    target += Offset(target - now);
    SetContentPosition(target);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !Content) return;
    Vector2 d = e.scrollDelta;
    // A wheel on a view that only scrolls one way moves that way.
    if (Vertical && !Horizontal) {
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (Horizontal && !Vertical) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    // A positive wheel step moves the content down, which shows what is above. At sensitivity 1,
    // one step moves it 20 units.
    d.y = -d.y;
    Vector2 target = Content->AnchoredPosition() + d * (ScrollSensitivity * 20.0f);
    target += Offset(target - Content->AnchoredPosition());
    SetContentPosition(target);
    _velocity = Vector2::Zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = Content.Get();
    if (!c) return;
    // Unscaled time keeps scrolling alive when game time is slowed or stopped.
    float dt = Time::UnscaledDeltaTime();
    Vector2 pos = c->AnchoredPosition();
    if (_dragging) {
        // Blends towards the latest speed to smooth out jitter: moving 10 units in 0.02 s is 500 a
        // second, and a fifth of that is taken, so a speed of 0 becomes 100.
        if (Inertia && dt > 0.0f) _velocity = Vector2::Lerp(_velocity, (pos - _prevPosition) / dt, std::min(1.0f, dt * 10.0f));
        _prevPosition = pos;
        return;
    }
    // The content or view may have changed size since the last frame; any gap is closed at once,
    // and coasting stops on that axis.
    Vector2 offset = Offset(Vector2::Zero());
    if (offset != Vector2::Zero()) {
        SetContentPosition(pos + offset);
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f) _velocity[axis] = 0.0f;
        return;
    }
    if (!Inertia || dt <= 0.0f || _velocity.SqrMagnitude() < 1.0f) {
        _velocity = Vector2::Zero();
        return;
    }
    // Raising to the power of dt makes the slowdown independent of the frame rate: a rate of 0.25
    // leaves half the speed after half a second.
    _velocity *= std::pow(DecelerationRate, dt);
    Vector2 target = pos + _velocity * dt;
    Vector2 fix = Offset(target - pos);
    for (int axis = 0; axis < 2; ++axis)
        if (fix[axis] != 0.0f) _velocity[axis] = 0.0f;
    SetContentPosition(target + fix);
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2::Zero();
}

// 0 means the low edges of content and view meet, 1 the high edges. Content of 300 in a view of
// 100 has a range of 200, so starting 50 below the view's low edge gives 0.25.
Vector2 ScrollRect::NormalizedPosition() const {
    engine::Rect content, view;
    Bounds(content, view);
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float range = content.Size()[axis] - view.Size()[axis];
        // Nothing to scroll on this axis, so the answer is only ever 0 or 1, and there is no
        // division by zero.
        if (range <= 0.0f) {
            out[axis] = view.Min()[axis] > content.Min()[axis] ? 1.0f : 0.0f;
            continue;
        }
        out[axis] = (view.Min()[axis] - content.Min()[axis]) / range;
    }
    return out;
}

// The inverse of NormalizedPosition, clamped to 0 to 1: with a range of 200, 0.25 puts the
// content's low edge 50 below the view's. An axis without range keeps its place.
void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    RectTransform* c = Content.Get();
    if (!c) return;
    engine::Rect content, view;
    Bounds(content, view);
    Vector2 pos = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float range = content.Size()[axis] - view.Size()[axis];
        if (range <= 0.0f) continue;
        float wantMin = view.Min()[axis] - std::clamp(p[axis], 0.0f, 1.0f) * range;
        pos[axis] += wantMin - content.Min()[axis];
    }
    SetContentPosition(pos);
}

}  // namespace engine
