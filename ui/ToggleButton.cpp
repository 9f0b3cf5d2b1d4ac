/*
 * Drives the frame colour and the knob's x from State, at once or through tweens. Start has to run
 * first, as it measures the knob's travel.
 */
#include "ui/ToggleButton.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"

void ToggleButton::Start() {
    // The placed x gives the travel whichever side the knob starts on: -30 and 30 both give 30.
    if (engine::RectTransform* mark = Checkmark.Get()) maxPosCheckmark = std::fabs(mark->AnchoredPosition().x);
    SetState(State, true);
}

void ToggleButton::SetState(bool state, bool instant) {
    if (!instant) {
        // Preset to the opposite because Toggle flips it: asking for true stores false, then true.
        State = !state;
        Toggle();
        return;
    }
    State = state;
    if (engine::Image* frame = Frame.Get()) frame->Color = state ? Active : Desactive;
    if (engine::RectTransform* mark = Checkmark.Get()) {
        engine::Vector2 p = mark->AnchoredPosition();
        p.x = state ? maxPosCheckmark : -maxPosCheckmark;
        mark->SetAnchoredPosition(p);
    }
}

void ToggleButton::Toggle() {
    engine::Image* frame = Frame.Get();
    engine::RectTransform* mark = Checkmark.Get();
    // Running tweens are stopped first, or a quick second toggle would leave two pulling at the
    // same value.
    if (frame) engine::Tweens::Kill(frame);
    if (mark) engine::Tweens::Kill(mark);
    State = !State;
    if (frame) engine::UiTweens::Color(frame, State ? Active : Desactive, 0.25f);
    if (mark)
        engine::UiTweens::AnchorPosX(mark, State ? maxPosCheckmark : -maxPosCheckmark, 0.25f).SetLink(mark->gameObject());
}
