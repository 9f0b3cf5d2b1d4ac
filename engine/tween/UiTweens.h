#pragma once
// Tweens of interface elements: a rect transform's anchored position, a graphic's colour or
// alpha, a canvas group's alpha, an image's fill and a shadow's colour. Each takes the element
// as its target (Tweens::Kill(element) kills them; destroying the element ends them).
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Shadow;

class UiTweens {
public:
    static Tween AnchorPos(RectTransform* rt, const Vector2& end, float duration);
    static Tween AnchorPosX(RectTransform* rt, float end, float duration);
    static Tween AnchorPosY(RectTransform* rt, float end, float duration);
    static Tween Color(Graphic* g, const engine::Color& end, float duration);
    static Tween Fade(Graphic* g, float endAlpha, float duration);
    static Tween Fade(CanvasGroup* group, float endAlpha, float duration);
    static Tween FillAmount(Image* image, float end, float duration);
    static Tween Color(Shadow* shadow, const engine::Color& end, float duration);
    static Tween Fade(Shadow* shadow, float endAlpha, float duration);
};

}  // namespace engine
