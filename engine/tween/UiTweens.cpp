/*
 * Builds tweens that move, recolour, fade or fill interface elements. A method checks its element
 * first; on null it logs a warning and returns an empty Tween. Otherwise it gives Tween::To a
 * getter for the present value, a setter for the new one, the end and the duration. The result
 * passes through Targeted, which ties the tween to the element whose raw pointer the lambdas hold,
 * so a new method here must do the same.
 */
#include "engine/tween/UiTweens.h"

#include "engine/log/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The lambdas hold the element itself: the tween dies with its target before it could reach
// a destroyed one.

namespace {
// `what` is the public method's name, so the warning tells which call was given null.
template <class T>
bool Check(T* element, const char* what) {
    if (element) return true;
    Log::Warningf("UiTweens::{}: no element", what);
    return false;
}

Tween Targeted(Tween tween, const Object* target) { return tween.SetTarget(target); }

// Axis 0 is x and 1 is y.
Tween Axis(RectTransform* rt, int axis, float end, float duration) {
    auto get = [rt, axis] { return rt->AnchoredPosition()[axis]; };
    auto set = [rt, axis](const float& v) {
        // The position is read again on each write and only one part replaced, so an x tween and a
        // y tween can run together on one element: writing x = 50 over (10, 30) gives (50, 30).
        Vector2 p = rt->AnchoredPosition();
        p[axis] = v;
        rt->SetAnchoredPosition(p);
    };
    return Targeted(Tween::To<float>(get, set, end, duration), rt);
}
}  // namespace

// Writes both axes, so a single-axis tween running on the same element would have its value
// overwritten, or overwrite this one.
Tween UiTweens::AnchorPos(RectTransform* rt, const Vector2& end, float duration) {
    if (!Check(rt, "AnchorPos")) return {};
    return Targeted(Tween::To<Vector2>([rt] { return rt->AnchoredPosition(); },
                                       [rt](const Vector2& v) { rt->SetAnchoredPosition(v); }, end, duration),
                    rt);
}

Tween UiTweens::AnchorPosX(RectTransform* rt, float end, float duration) {
    return Check(rt, "AnchorPosX") ? Axis(rt, 0, end, duration) : Tween{};
}

Tween UiTweens::AnchorPosY(RectTransform* rt, float end, float duration) {
    return Check(rt, "AnchorPosY") ? Axis(rt, 1, end, duration) : Tween{};
}

// The type is written engine::Color because plain Color names this method inside the class. Alpha
// is tweened along with the rest, so this competes with a Fade on the same graphic.
Tween UiTweens::Color(Graphic* g, const engine::Color& end, float duration) {
    if (!Check(g, "Color")) return {};
    return Targeted(Tween::To<engine::Color>([g] { return g->Color; }, [g](const engine::Color& c) { g->Color = c; },
                                             end, duration),
                    g);
}

// Touches alpha alone; red, green and blue keep whatever value they have at each write.
Tween UiTweens::Fade(Graphic* g, float endAlpha, float duration) {
    if (!Check(g, "Fade")) return {};
    return Targeted(Tween::To<float>([g] { return g->Color.a; }, [g](const float& a) { g->Color.a = a; }, endAlpha,
                                     duration),
                    g);
}

// Changes the group's own Alpha and leaves the colours of graphics as they are. The target is the
// group, so Tweens::Kill on a graphic does not find this tween.
Tween UiTweens::Fade(CanvasGroup* group, float endAlpha, float duration) {
    if (!Check(group, "Fade")) return {};
    return Targeted(Tween::To<float>([group] { return group->Alpha; }, [group](const float& a) { group->Alpha = a; },
                                     endAlpha, duration),
                    group);
}

Tween UiTweens::FillAmount(Image* image, float end, float duration) {
    if (!Check(image, "FillAmount")) return {};
    return Targeted(Tween::To<float>([image] { return image->FillAmount; },
                                     [image](const float& f) { image->FillAmount = f; }, end, duration),
                    image);
}

Tween UiTweens::Color(Shadow* shadow, const engine::Color& end, float duration) {
    if (!Check(shadow, "Color")) return {};
    return Targeted(Tween::To<engine::Color>([shadow] { return shadow->EffectColor; },
                                             [shadow](const engine::Color& c) { shadow->EffectColor = c; }, end,
                                             duration),
                    shadow);
}

// The shadow is the target and EffectColor the value, so a Fade of the graphic runs independently.
Tween UiTweens::Fade(Shadow* shadow, float endAlpha, float duration) {
    if (!Check(shadow, "Fade")) return {};
    return Targeted(Tween::To<float>([shadow] { return shadow->EffectColor.a; },
                                     [shadow](const float& a) { shadow->EffectColor.a = a; }, endAlpha, duration),
                    shadow);
}

}  // namespace engine
