// The helpers over interface rectangles, texts and the clipboard.
#include <string>

#include "core/ExtensionMethods.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {
// Rounds to a whole percent without clamping: 0.256 gives "26%" and 1.2 gives "120%".
std::string Percentage(float ratio) { return std::to_string(engine::Mathf::RoundToInt(ratio * 100.0f)) + "%"; }

// Where the rectangle's lower-left corner sits in the parent's space.
Vector3 LowerLeftInParent(const RectTransform* rt) {
    const engine::Transform* t = rt->transform();
    const engine::Rect r = rt->GetRect();
    // The rectangle's x and y are measured from the pivot, so the corner is scaled, then rotated,
    // then shifted by the local position. Another order would misplace it on a scaled or rotated
    // rectangle.
    return t->LocalPosition() + t->LocalRotation() * Vector3::Scale(t->LocalScale(), Vector3(r.x, r.y, 0));
}
}  // namespace

engine::Tween ExtensionMethods::TweenPercentageText(engine::Text* t, float startRatio, float endRatio,
                                                    float duration) {
    if (!t) return {};
    t->SetText(Percentage(startRatio));  // shown from now, not only from the first update
    // The tween may outlive the text, so the setter goes through a reference it can test.
    engine::Ref<engine::Text> ref(t);
    return engine::Tweens::Float(startRatio, endRatio, duration,
                                 [ref](float x) {
                                     if (ref) ref->SetText(Percentage(x));
                                 })
        .SetTarget(t)
        .SetLink(t->gameObject());
}

// Returns the anchored position that puts the pivot of `to` on the centre of `from`; neither
// rectangle is moved. A missing rectangle gives a warning and zero, which a caller can't tell from
// a real zero result.
Vector2 ExtensionMethods::SwitchToRectTransform(const RectTransform* from, const RectTransform* to) {
    if (!from || !to || !from->transform() || !to->transform()) {
        engine::Log::Warning("SwitchToRectTransform needs two rect transforms");
        return Vector2::Zero();
    }
    const engine::Rect fromRect = from->GetRect();
    const Vector3 centre = from->transform()->TransformPoint(Vector3(fromRect.Center().x, fromRect.Center().y, 0));
    // The null camera is used here and in the conversion back, so both steps agree on what a
    // screen point is.
    const Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(nullptr, centre);
    Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(to, screen, nullptr, local);
    return to->AnchoredPosition() + local;
}

void ExtensionMethods::SetPivot(RectTransform* rectTransform, const Vector2& pivot) {
    if (!rectTransform || !rectTransform->transform()) return;
    rectTransform->Apply();  // placed for the parent's current rectangle before measuring
    // The corner must be measured before the pivot changes. For an unscaled, unrotated rectangle
    // 100 wide, moving the pivot from 0.5 to 0 shifts the corner 50 to the right, and the last
    // line takes 50 off the anchored x.
    const Vector3 corner = LowerLeftInParent(rectTransform);
    rectTransform->SetPivot(pivot);
    // The new pivot moves the rectangle (and, with spread anchors, its reference point): move it back.
    const Vector3 moved = LowerLeftInParent(rectTransform) - corner;
    rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() - Vector2(moved.x, moved.y));
}

void ExtensionMethods::SetLeft(RectTransform* rt, float left) {
    // The minimum offset holds left and bottom together, so the other half is read back and kept.
    if (rt) rt->SetOffsetMin({left, rt->OffsetMin().y});
}

void ExtensionMethods::SetRight(RectTransform* rt, float right) {
    // The margin counts inwards but the maximum offset counts outwards from the anchor, hence the
    // sign: a right margin of 20 is stored as -20.
    if (rt) rt->SetOffsetMax({-right, rt->OffsetMax().y});
}

void ExtensionMethods::SetTop(RectTransform* rt, float top) {
    // Negated for the same reason as the right margin; the x half is kept.
    if (rt) rt->SetOffsetMax({rt->OffsetMax().x, -top});
}

void ExtensionMethods::SetBottom(RectTransform* rt, float bottom) {
    if (rt) rt->SetOffsetMin({rt->OffsetMin().x, bottom});
}

void ExtensionMethods::CopyToClipboard(const std::string& str) { engine::Clipboard::SetText(str); }
