/*
 * Turns pointer events into button clicks and keeps the colours matched to the clickable state.
 * Awake finds the background and the trigger that Refresh uses later, so a derived class that
 * overrides it must still call it. SetIsClickable stores the state and calls Refresh, which
 * recolours and switches the trigger. The trigger passes presses and clicks on to the virtual
 * OnButtonDown and OnClick.
 */
#include "ui/CustomButton.h"

#include "core/GameManagerBase.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/Text.h"
#include "ui/UIUtility.h"

void CustomButton::Awake() {
    _buttonBackgroundImage = ButtonImage ? ButtonImage.Get() : GetComponent<engine::Image>();

    engine::EventTrigger* trigger = GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    _trigger = trigger;
    // Drops entries the trigger already held, so only the handlers added below respond.
    trigger->Triggers.clear();
    // The trigger may outlive this component (a button removed from its object).
    engine::Ref<CustomButton> self(this);
    // A finger that slides off the button before lifting takes the press back.
    trigger->AddListener(engine::EventTriggerType::PointerClick, [self](engine::PointerEventData&) {
        if (CustomButton* b = self.Get()) b->OnClick();
    });
    trigger->AddListener(engine::EventTriggerType::PointerDown, [self](engine::PointerEventData&) {
        if (CustomButton* b = self.Get()) b->OnButtonDown();
    });
    // A button that scene data made unclickable takes no press before its first redraw.
    trigger->SetEnabled(_isClickable);
}

void CustomButton::Init(const std::string& label) {
    if (LabelText) LabelText->SetText(label);
}

void CustomButton::SetIsClickable(bool clickable) {
    if (clickable == _isClickable) return;
    _isClickable = clickable;
    Refresh();
}

void CustomButton::Refresh() {
    if (RefreshColors) {
        const engine::Color& labelColor = _isClickable ? ButtonTextActiveColor : ButtonTextInactiveColor;
        for (const auto& image : imagesToDeActivate)
            if (image) image->Color = labelColor;
        if (LabelText) LabelText->Color = labelColor;
        if (engine::Image* background = _buttonBackgroundImage.Get()) {
            background->Color = _isClickable ? ActiveColor : UnactiveColor;
            // The bevel is looked for on this object, even when ButtonImage sits on another, and
            // is coloured only if there is a background.
            if (auto* bevel = GetComponent<engine::Shadow>())
                bevel->EffectColor = _isClickable ? ActiveBevelColor : UnactiveBevelColor;
        }
    }
    // Stands outside the RefreshColors test, so a button that keeps its colours still stops taking
    // presses.
    if (engine::EventTrigger* trigger = _trigger.Get()) trigger->SetEnabled(_isClickable);
}

void CustomButton::OnClick() {
    if (OnButtonClicked.Count() > 0) {
        OnButtonClicked.Raise();
        // Saves after the listeners have run, so what they changed is included.
        if (GameManagerBase* game = GameManagerBase::Instance()) game->SaveGame();
    }
    UIUtility::OnButtonClicked(ButtonImage ? ButtonImage->transform() : nullptr, false);
}
