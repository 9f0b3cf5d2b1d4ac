/*
 * Tips share one label, so a new message replaces the one before it and starts again from full
 * opacity.
 */
#include "ui/GameTip.h"

#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

void GameTip::Start() {
    if (engine::Text* t = infoText.Get()) t->Color.a = 0;
}

void GameTip::ShowTip(const std::string& info) {
    if (engine::Text* t = infoText.Get()) t->SetText(info);
    PlayTipAnim();
}

void GameTip::PlayTipAnim() {
    engine::Text* t = infoText.Get();
    if (!t) return;
    // An earlier fade would go on lowering the alpha.
    engine::Tweens::Kill(t);
    t->Color.a = 1;
    engine::UiTweens::Fade(t, 0, 3).SetEase(engine::Ease::InOutQuad).SetLink(t->gameObject());
}
