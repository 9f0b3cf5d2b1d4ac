/*
 * Shows the player's settings and writes each change back. Start binds the buttons, OnEnable marks
 * the settings screen as showing and paints the switches, and a click on a switch flips its value
 * and repaints them all. Sound and music are read from the game manager's save, haptics and the
 * owned pets from the farm save, and whether pets are seen from the game controller.
 */
#include "ui/PopUpSettings.h"

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "monetisation/Vorn/CoreManager.h"
#include "monetisation/VornAdsManager.h"
#include "ui/ToggleButton.h"
#include "ui/UIUtility.h"

std::shared_ptr<FarmSave> PopUpSettings::Save() { return GameController::GameSave(); }

// Null without a game manager; the sound and music switches are then neither painted nor changed.
std::shared_ptr<GenericSaveBase> PopUpSettings::GSave() {
    GameManagerBase* game = GameManagerBase::Instance();
    return game ? game->GetSave() : nullptr;
}

namespace {
void SaveGame() {
    if (GameManagerBase* game = GameManagerBase::Instance()) game->SaveGame();
}
void ApplySettings() {
    if (GameController* game = GameController::Instance()) game->CheckSettingsValue();
}
}  // namespace

void PopUpSettings::Start() {
    engine::Ref<PopUpSettings> self(this);
    // One lambda serves all the buttons: each subscription carries the member function to call and
    // a Ref, so a click after the popup is gone does nothing.
    auto bind = [&](const engine::Ref<CustomButton>& button, void (PopUpSettings::*handler)()) {
        if (CustomButton* b = button.Get())
            b->OnButtonClicked.Subscribe(this, [self, handler] {
                if (PopUpSettings* popup = self.Get()) (popup->*handler)();
            });
    };
    bind(SoundButton, &PopUpSettings::OnSoundButtonClicked);
    bind(MusicButton, &PopUpSettings::OnMusicButtonClicked);
    bind(HapticsButton, &PopUpSettings::OnHapticsButtonClicked);
    bind(PetsButton, &PopUpSettings::OnPetsButtonClicked);
    bind(PrivacyButton, &PopUpSettings::GoToPrivacyPolicyURL);
    bind(TermsButton, &PopUpSettings::GoToSubscriptionTermsURL);
    // The cross is held as a plain object, so its button has to be looked up first; without that
    // component nothing is bound.
    if (engine::GameObject* cross = CrossButton.Get())
        if (auto* button = cross->GetComponent<CustomButton>()) bind(engine::Ref<CustomButton>(button), &PopUpSettings::OnCloseButtonClicked);
}

void PopUpSettings::OnEnable() {
    PopUp::OnEnable();
    ModalScreens::SetShowing(ModalScreen::Settings, true);
    RefreshButtonsColors();
    // A finger still on the stick as the popup opens must not keep the player walking behind it.
    if (GameController* game = GameController::Instance())
        if (PlayerController* player = game->Player.Get()) player->ReleaseStick();
    RefreshVersionCode();
    if (VornAdsManager* ads = VornAdsManager::instance()) ads->showOriginAds();
    if (engine::Text* contact = oppoTxt.Get()) {
        const bool oppo = VornAdsManager::IsOppoChannel();
        contact->gameObject()->SetActive(oppo);
        // Without a core manager the line keeps the text it already had.
        if (oppo)
            if (Vorn::CoreManager* core = Vorn::CoreManager::Instance()) contact->SetText(core->getConfigPavlonValue("Email"));
    }
}

// Runs whichever way the object is deactivated, so the cross, the back button and Close all clear
// the modal entry without doing it themselves.
void PopUpSettings::OnDisable() {
    PopUp::OnDisable();
    ModalScreens::SetShowing(ModalScreen::Settings, false);
}

void PopUpSettings::Paint(CustomButton* button, bool on) {
    if (!button) return;
    // At the first opening the buttons have not woken yet: their own image then.
    engine::Image* image = button->BackgroundImage();
    // The last resort is an Image on the button's own object. If that is missing too, just the
    // knob below is updated.
    if (!image) image = button->ButtonImage ? button->ButtonImage.Get() : button->gameObject()->GetComponent<engine::Image>();
    if (image) {
        image->Color = on ? ActiveColor : UnactiveColor;
        image->Sprite = on ? ActiveSprite : UnactiveSprite;
    }
    // A switch drawn as a sliding knob follows its setting.
    if (ToggleButton* knob = button->gameObject()->GetComponentInChildren<ToggleButton>(true); knob && knob->State != on)
        knob->SetState(on, false);
}

void PopUpSettings::RefreshButtonsColors() {
    auto root = GSave();
    auto save = Save();
    if (root) {
        Paint(MusicButton.Get(), root->MusicActive);
        Paint(SoundButton.Get(), root->SoundActive);
    }
    if (save) Paint(HapticsButton.Get(), save->HapticsActive);
    CustomButton* pets = PetsButton.Get();
    // Hidden first and shown again only when a pet is owned, so without a save or without pets the
    // switch stays away.
    if (pets) pets->gameObject()->SetActive(false);
    const bool owned = save && !save->UnlockedPets.empty();
    const GameController* game = GameController::Instance();
    const bool see = game && game->SeePets();
    if (owned && pets) {
        pets->gameObject()->SetActive(true);
        Paint(pets, see);
    }
    // The note takes the place of pets that are switched off: one owned pet with SeePets false
    // shows it, and switching pets on hides it again.
    if (engine::Text* note = PassiveBonusText.Get()) note->gameObject()->SetActive(owned && !see);
}

// OnEnable calls this, so each opening of the popup also saves the game.
void PopUpSettings::RefreshVersionCode() { SaveGame(); }

void PopUpSettings::OnSoundButtonClicked() {
    auto root = GSave();
    if (!root) return;
    root->SoundActive = !root->SoundActive;
    SaveGame();
    // Lets the running game take up the flag just flipped; without it the change would be in the
    // save and on the switch alone.
    ApplySettings();
    RefreshButtonsColors();
}

void PopUpSettings::OnMusicButtonClicked() {
    auto root = GSave();
    if (!root) return;
    root->MusicActive = !root->MusicActive;
    SaveGame();
    RefreshButtonsColors();
    ApplySettings();
}

void PopUpSettings::OnHapticsButtonClicked() {
    auto save = Save();
    if (!save) return;
    save->HapticsActive = !save->HapticsActive;
    SaveGame();
    RefreshButtonsColors();
}

void PopUpSettings::OnPetsButtonClicked() {
    GameController* game = GameController::Instance();
    if (!game) return;
    game->SetSeePets(!game->SeePets());
    // Besides the switch itself, this turns the passive bonus note on or off to match.
    RefreshButtonsColors();
}

void PopUpSettings::OnCloseButtonClicked() {
    // The bump is started while the cross is still active, before its popup is hidden below.
    if (engine::GameObject* cross = CrossButton.Get()) UIUtility::OnButtonClicked(cross->transform(), true);
    SaveGame();
    // Deactivates the object directly, without asking CanBeClosed as Close does. The back button
    // takes this path too.
    gameObject()->SetActive(false);
    VornAdsManager::hideOriginAds();
}

// The base deactivates the object, and OnDisable then clears the list and modal entries. The ad is
// not part of that, so it is hidden here.
void PopUpSettings::Close() {
    PopUp::Close();
    VornAdsManager::hideOriginAds();
}

void PopUpSettings::GoToPrivacyPolicyURL() {
    if (Vorn::CoreManager* core = Vorn::CoreManager::Instance()) core->OpenPrivacyPolicy();
}

void PopUpSettings::GoToSubscriptionTermsURL() {
    if (Vorn::CoreManager* core = Vorn::CoreManager::Instance()) core->OpenUserAgreementByWeb();
}
