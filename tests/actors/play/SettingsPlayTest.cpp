// The settings popup played through the HUD in the game's first scene: every switch flips by a
// press, the sounds go quiet at once, the legal pages open through the SDK, the cross closes
// the popup, and the choices are there again after a restart. The drawn run keeps a picture
// of the popup.
#include <gtest/gtest.h>

#include <string>

#include "core/FarmSave.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/GameObject.h"
#include "monetisation/SimulatedVornSdk.h"
#include "tests/actors/PlayTest.h"
#include "tests/support/UiInput.h"
#include "ui/IdleUI.h"
#include "ui/PopUpSettings.h"
#include "ui/UIController.h"

namespace pf::test {
namespace {

// Drives the settings popup by button presses and checks each choice in three places: the save,
// the sound mixer and the picture on the switch. A test seeds a save and loads the scene through
// Open, opens the popup through OpenSettings, and presses its buttons. Restart then loads the
// scene again, so that what was chosen has to come back from what the game itself saved. Changes
// to the seed or to the simulated SDK's settings belong before Open, because that is where the
// scene is loaded.
class SettingsPlayTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the SDK
        // would still be installed for a test that is not going to run.
        if (IsSkipped()) return;
        ASSERT_TRUE(SimulatedVornSdk::Install("stub"));
    }
    // The first scene on a save past the tutorial, with a pet owned when asked.
    void Open(bool petOwned) {
        Seed().TutoFinished = true;
        if (petOwned) Seed().UnlockedPets = {"Cat"};
        WriteSeed();
        LoadMain();
    }
    PopUpSettings* Popup() { return UIController::Instance()->PopUpSettings.Get(); }
    ::testing::AssertionResult OpenSettings() {
        // The failed result is handed back whole, so the caller's ASSERT_TRUE prints why the press
        // failed and not just that it did.
        auto pressed = PressButton("SettingsButton");
        if (!pressed) return pressed;
        if (!PopUpSettings::isShowing()) return ::testing::AssertionFailure() << "the settings did not open";
        return ::testing::AssertionSuccess();
    }
    static std::shared_ptr<GenericSaveBase> Root() { return GameManagerBase::Instance()->GetSave(); }
    // Reads one mixer parameter, or 1 when the manager, the mixer or the parameter is missing. The
    // tests look for exactly 0 (on) or for less than -40 (quiet), and 1 is neither, so a missing
    // mixer fails both kinds of check.
    static float Mixer(const char* parameter) {
        FarmSoundManager* sound = FarmSoundManager::Instance();
        float v = 1;
        if (!sound || !sound->Mixer || !sound->Mixer->GetFloat(parameter, v)) return 1;
        return v;
    }
    // The switch's picture: on or off.
    bool ShowsOn(CustomButton* button) {
        // On means showing the popup's ActiveSprite; a switch with any other picture counts as
        // off.
        return button->gameObject()->GetComponent<engine::Image>()->Sprite == Popup()->ActiveSprite;
    }
    // The seed is not written again here, as that could put the starting choices back over the
    // saved ones. Pointers into the popup belong to the scene that ended, so fetch them again
    // through Popup().
    void Restart() {
        EndScene();
        LoadMain();
    }
};

TEST_P(SettingsPlayTest, EverySwitchFlipsByAPressAndIsThereAgainAfterARestart) {
    Open(false);
    // The level before any press, so the drop below -40 further down can be put down to the
    // switch.
    EXPECT_EQ(Mixer("SFXVolume"), 0);
    ASSERT_TRUE(OpenSettings());
    PopUpSettings* popup = Popup();
    EXPECT_TRUE(IdleUI::Instance()->IsPopupOpened()) << "the farmer's stick ignores presses meanwhile";
    EXPECT_FALSE(popup->PetsButton->gameObject()->activeSelf()) << "no pet owned: no pets switch";
    EXPECT_FALSE(popup->oppoTxt->gameObject()->activeSelf()) << "no contact line off the oppo channels";
    // All three start on, so the single press each gets below must turn it off.
    for (CustomButton* b : {popup->SoundButton.Get(), popup->MusicButton.Get(), popup->HapticsButton.Get()})
        EXPECT_TRUE(ShowsOn(b));
    Picture("settings");

    ASSERT_TRUE(PressButton(*popup->SoundButton));
    EXPECT_FALSE(Root()->SoundActive);
    EXPECT_LT(Mixer("SFXVolume"), -40) << "the sounds go quiet at once";
    EXPECT_FALSE(ShowsOn(popup->SoundButton.Get()));
    ASSERT_TRUE(PressButton(*popup->MusicButton));
    EXPECT_FALSE(Root()->MusicActive);
    EXPECT_LT(Mixer("MusicVolume"), -40);
    ASSERT_TRUE(PressButton(*popup->HapticsButton));
    // Haptics is read from the game save, while sound and music are read from the root save.
    EXPECT_FALSE(GameController::GameSave()->HapticsActive);
    EXPECT_FALSE(ShowsOn(popup->HapticsButton.Get()));

    ASSERT_TRUE(PressButton(*popup->PrivacyButton));
    EXPECT_EQ(SimulatedVornSdk::CallCount("openPrivacyPolicy"), 1);
    ASSERT_TRUE(PressButton(*popup->TermsButton));
    EXPECT_EQ(SimulatedVornSdk::CallCount("openUserAgreementByWeb"), 1);

    ASSERT_TRUE(PressButton(*popup->CrossButton));
    EXPECT_FALSE(PopUpSettings::isShowing());
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_FALSE(IdleUI::Instance()->IsPopupOpened());

    Restart();
    EXPECT_FALSE(Root()->SoundActive);
    EXPECT_FALSE(Root()->MusicActive);
    EXPECT_FALSE(GameController::GameSave()->HapticsActive);
    // Checked before the popup is opened again, so the quiet must come from loading the scene and
    // not from opening the settings.
    EXPECT_LT(Mixer("SFXVolume"), -40) << "still quiet after the restart";
    ASSERT_TRUE(OpenSettings());
    popup = Popup();
    EXPECT_FALSE(ShowsOn(popup->SoundButton.Get()));
    EXPECT_FALSE(ShowsOn(popup->MusicButton.Get()));
    EXPECT_FALSE(ShowsOn(popup->HapticsButton.Get()));
    // And back on.
    ASSERT_TRUE(PressButton(*popup->SoundButton));
    EXPECT_TRUE(Root()->SoundActive);
    EXPECT_EQ(Mixer("SFXVolume"), 0);
}

TEST_P(SettingsPlayTest, ThePetsSwitchShowsOnceAPetIsOwnedAndKeepsItsChoice) {
    if (Drawn()) GTEST_SKIP() << "played headless only";
    Open(true);
    ASSERT_TRUE(OpenSettings());
    PopUpSettings* popup = Popup();
    ASSERT_TRUE(popup->PetsButton->gameObject()->activeSelf());
    // The bonus text is the reverse of the switch: hidden while pets are shown, visible once they
    // are turned off.
    EXPECT_FALSE(popup->PassiveBonusText->gameObject()->activeSelf());
    ASSERT_TRUE(PressButton(*popup->PetsButton));
    EXPECT_FALSE(GameController::Instance()->SeePets());
    EXPECT_TRUE(popup->PassiveBonusText->gameObject()->activeSelf()) << "hidden pets give no bonus";
    ASSERT_TRUE(PressButton(*popup->CrossButton));

    Restart();
    EXPECT_FALSE(GameController::Instance()->SeePets());
    ASSERT_TRUE(OpenSettings());
    EXPECT_FALSE(ShowsOn(Popup()->PetsButton.Get()));
    EXPECT_TRUE(Popup()->PassiveBonusText->gameObject()->activeSelf());
}

TEST_P(SettingsPlayTest, TheContactLineShowsTheSdksAddressOnTheOppoChannels) {
    if (Drawn()) GTEST_SKIP() << "played headless only";
    // Set before Open, so the channel and the contact value are in place when the scene loads.
    SimulatedVornSdk::Settings().channel = "oppo";
    SimulatedVornSdk::Settings().pavlonValues["Email"] = "farm@example.org";
    Open(false);
    ASSERT_TRUE(OpenSettings());
    engine::Text* contact = Popup()->oppoTxt.Get();
    ASSERT_TRUE(contact->gameObject()->activeSelf());
    EXPECT_EQ(contact->text(), "farm@example.org");
}

INSTANTIATE_TEST_SUITE_P(Headless, SettingsPlayTest, ::testing::Values(false));
// Only the first test plays in full here; the other two skip themselves when drawn.
INSTANTIATE_TEST_SUITE_P(Drawn, SettingsPlayTest, ::testing::Values(true));

}  // namespace
}  // namespace pf::test
