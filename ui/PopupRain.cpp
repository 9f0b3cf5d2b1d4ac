/*
 * Carries the rain popup from its opening to the press that ends the rain. Open fills the texts
 * and locks the button, a deferred call unlocks it, and the press stops the rain, closes the popup
 * and resets the interstitial cooldown.
 */
#include "ui/PopupRain.h"

#include "core/DeferredCalls.h"
#include "core/GameController.h"
#include "monetisation/AdsManager.h"
#include "ui/localization/LocalizationManager.h"

void PopupRain::Awake() {
    engine::Ref<PopupRain> self(this);
    if (engine::Button* button = Button.Get())
        button->OnClick.AddListener([self] {
            if (PopupRain* popup = self.Get()) popup->OnLetsGrowButtonClicked();
        });
}

void PopupRain::Open() {
    Popup::Open();
    // Locked anew at each opening, so a press made just as the popup appears does not end the
    // rain.
    _clickable = false;
    GameController* game = GameController::Instance();
    auto save = GameController::GameSave();
    if (LocalizationManager* loc = LocalizationManager::Instance()) {
        if (engine::Text* message = Message.Get())
            message->SetText(loc->Localize(save && save->FreeRain ? "RainPopUpFreeMsg" : "RainPopUpMsg"));
    }
    if (engine::Text* gain = HCGainText.Get()) gain->SetText("+" + std::to_string(game ? game->IVHCGainAmount : 0));
    DeferredCalls::InvokeAfterRealtime(this, 0.5f, [this] { _clickable = true; });
}

void PopupRain::OnLetsGrowButtonClicked() {
    if (!_clickable) return;
    // Cleared before the rain is stopped, so a second press does nothing until the popup has been
    // opened again.
    _clickable = false;
    if (GameController* game = GameController::Instance()) game->StopRain();
    Close();
    if (AdsManager* ads = AdsManager::Instance()) ads->ResetInterstitialCoolDown(true);
}
