// Tweens of interface elements: they move what they say, answer to their element as target
// and end with it.
#include "engine/tween/UiTweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;

namespace tweentest {
namespace {

// Tweens given a duration of 1 are checked by stepping frames, so each expectation below depends
// on how many frames have gone by.
class UiTweenTests : public TweenFixture {};

TEST_F(UiTweenTests, EachElementTweenMovesItsValueLinearly) {
    RectTransform* rt = RectTransform::Create("Label");
    auto* text = rt->gameObject()->AddComponent<Text>();
    auto* image = rt->gameObject()->AddComponent<Image>();
    auto* group = rt->gameObject()->AddComponent<CanvasGroup>();
    auto* shadow = rt->gameObject()->AddComponent<Shadow>();
    // Starts empty so that the tween to 1 has the whole range to cross and reads 0.5 at half time.
    image->FillAmount = 0;
    shadow->EffectColor = Color(0, 0, 0, 1);
    UiTweens::AnchorPos(rt, {100, -40}, 1).SetEase(Ease::Linear);
    UiTweens::Fade(text, 0, 1).SetEase(Ease::Linear);
    UiTweens::FillAmount(image, 1, 1).SetEase(Ease::Linear);
    // This one goes only to 0.5, so half way from an alpha of 1 it reads 0.75.
    UiTweens::Fade(group, 0.5f, 1).SetEase(Ease::Linear);
    UiTweens::Fade(shadow, 0, 1).SetEase(Ease::Linear);
    Frames(1);  // made during a frame: they start on the next update
    Frames(30);
    // Thirty frames are half the duration, sixty the whole. One frame moves x by 100/60, about
    // 1.7, so the tolerance of 2 allows for a frame more or less; the other tolerances are
    // likewise a little over one frame's change.
    EXPECT_NEAR(rt->AnchoredPosition().x, 50, 2);
    EXPECT_NEAR(rt->AnchoredPosition().y, -20, 1);
    EXPECT_NEAR(text->Color.a, 0.5f, 0.03f);
    EXPECT_NEAR(image->FillAmount, 0.5f, 0.03f);
    EXPECT_NEAR(group->Alpha, 0.75f, 0.015f);
    EXPECT_NEAR(shadow->EffectColor.a, 0.5f, 0.03f);
    // Well past the end of the duration: the final values must now be exact, not merely near.
    Frames(40);
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(100, -40));
    EXPECT_FLOAT_EQ(text->Color.a, 0);
    EXPECT_FLOAT_EQ(image->FillAmount, 1);
}

TEST_F(UiTweenTests, AnElementIsTheTargetOfItsTweensAndTheyEndWithIt) {
    RectTransform* rt = RectTransform::Create("Label");
    auto* text = rt->gameObject()->AddComponent<Text>();
    UiTweens::Color(text, Color(1, 0, 0, 1), 1);
    UiTweens::AnchorPosY(rt, 50, 1);
    Frames(2);
    // Each tween has the component it was made for as target, so killing by the text finds the
    // colour tween and leaves the position tween running.
    EXPECT_EQ(Tweens::Kill(text), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    // Nobody kills the position tween; it has to go because its element does.
    Object::Destroy(rt->gameObject());
    Frames(2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // None to act on: nothing is made.
    EXPECT_FALSE(UiTweens::Fade(static_cast<Text*>(nullptr), 0, 1).IsActive());
}

}  // namespace
}  // namespace tweentest
