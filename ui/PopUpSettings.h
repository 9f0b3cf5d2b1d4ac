#pragma once
// The settings popup: sound, music, haptics and (once a pet is owned) the pets' switches, the
// legal pages and, on the oppo channels, the contact line. Every switch changes the save at
// once.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/CustomButton.h"
#include "ui/ModalScreens.h"
#include "ui/PopUp.h"

class FarmSave;
class GenericSaveBase;

class PopUpSettings : public PopUp {
public:
    static bool isShowing() { return ModalScreens::IsShowing(ModalScreen::Settings); }

    engine::Ref<CustomButton> SoundButton;
    engine::Ref<CustomButton> MusicButton;
    engine::Ref<CustomButton> HapticsButton;
    engine::Ref<CustomButton> PetsButton;
    engine::Color ActiveColor = engine::Color::White();
    engine::Color UnactiveColor = engine::Color::Gray();
    std::shared_ptr<engine::Sprite> ActiveSprite;
    std::shared_ptr<engine::Sprite> UnactiveSprite;
    engine::Ref<engine::GameObject> CrossButton;
    engine::Ref<engine::Text> PassiveBonusText;
    engine::Ref<engine::Text> oppoTxt;
    // The legal pages' buttons.
    engine::Ref<CustomButton> PrivacyButton;
    engine::Ref<CustomButton> TermsButton;

    void OnSoundButtonClicked();
    void OnMusicButtonClicked();
    void OnHapticsButtonClicked();
    void OnPetsButtonClicked();
    void OnCloseButtonClicked();
    void GoToPrivacyPolicyURL();
    void GoToSubscriptionTermsURL();
    void GoToGDPRSettings() {}
    void RefreshButtonsColors();
    // Saves the game.
    void RefreshVersionCode();

    void CloseWithBackButton() override { OnCloseButtonClicked(); }
    // The plain close: hidden like the cross does it, so the popup no longer counts as showing.
    void Close() override;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Start() override;

private:
    static std::shared_ptr<FarmSave> Save();
    static std::shared_ptr<GenericSaveBase> GSave();
    void Paint(CustomButton* button, bool on);
};
