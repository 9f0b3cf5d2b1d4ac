// The interface controller: its modal test, the screens it switches, the confirmation panels,
// the looked-up message box and the tap ripple.
#include <functional>

#include "engine/tween/Tweens.h"
#include "monetisation/PopUpAd.h"
#include "monetisation/PopUpPiggyBank.h"
#include "tests/ui/interface/InterfaceTest.h"
#include "ui/MiniMapController.h"
#include "ui/ModalScreens.h"
#include "ui/PopUpInfo.h"
#include "ui/PopUpRecap.h"
#include "ui/PopUpSettings.h"
#include "ui/PopupRain.h"
#include "ui/PopupWorker.h"
#include "ui/SellConfirmPopup.h"
#include "ui/ShopPanel.h"
#include "ui/localization/LocalizationManager.h"

using namespace pf::test;
using engine::Vector3;

namespace {

// Drives the interface controller in a running farm and checks what each call leaves behind:
// whether the interface counts as modal, which screens are active, how visible a panel is, and
// where and how large the ripple is. A game has to be started before `ui` is used. Most tests do
// so with StartGame; the message test starts its own scene, because it needs a localization
// manager in it, and sets `ui` itself. Shown state is undone within a test wherever a later step
// depends on it.
class ControllerTest : public InterfaceTest {};

// A way to show one screen and the way to hide it again. `hide` has to undo `show` completely,
// because the next case starts from what it leaves.
struct ModalCase {
    const char* name;
    std::function<void(UIController&)> show;
    std::function<void(UIController&)> hide;
};

TEST_F(ControllerTest, EachModalScreenAloneMakesTheInterfaceModalAndAMessageBoxDoesNot) {
    StartGame();
    // Sets the screen's flag directly, without building the screen. The value is captured by copy
    // because the functions run after this lambda has returned.
    auto flag = [](ModalScreen s) -> ModalCase {
        return {"", [s](UIController&) { ModalScreens::SetShowing(s, true); },
                [s](UIController&) { ModalScreens::SetShowing(s, false); }};
    };
    // `flag` leaves the name empty; this fills it in for the failure message.
    auto named = [](const char* name, ModalCase c) {
        c.name = name;
        return c;
    };
    // Some screens are hidden by a close call, others just by switching an object off, as the
    // settings and the piggy bank are. The modal state has to follow either way.
    const ModalCase cases[] = {
        {"shop", [](UIController& u) { u.OpenShopWithIndex(0); }, [](UIController& u) { u.CloseShop(); }},
        {"shop invitation", [](UIController& u) { u.ShowShopConfirmPopup(); },
         [](UIController& u) { u.HideAllConfirmPopup(); }},
        {"skin-shop invitation", [](UIController& u) { u.ShowShopSkinConfirmPopup(); },
         [](UIController& u) { u.HideAllConfirmPopup(); }},
        {"VIP offer", [](UIController& u) { u.ShowShopVIPConfirmPopup(); },
         [](UIController& u) { u.HideAllConfirmPopup(); }},
        {"skin shop", [](UIController& u) { u.OpenSkinShop(); }, [](UIController& u) { u.CloseSkinShop(); }},
        {"rain", [](UIController& u) { u.PopupRain->Open(); }, [](UIController& u) { u.PopupRain->Close(); }},
        {"settings", [](UIController& u) { u.OpenPopUpSettings(); },
         [](UIController& u) { u.PopUpSettings->gameObject()->SetActive(false); }},
        {"worker popup", [](UIController& u) { u.PopupWorker->Open(); },
         [](UIController& u) { u.PopupWorker->Close(); }},
        {"watch to earn", [](UIController& u) { u.AdScreen->gameObject()->SetActive(true); },
         [](UIController& u) { u.AdScreen->gameObject()->SetActive(false); }},
        {"mini-game screen", [](UIController& u) { u.ShowMiniGameScreen(); },
         [](UIController& u) { u.QuitMiniGameScreen(); }},
        {"recap", [](UIController& u) { u.PopUpRecap->Open(); }, [](UIController& u) { u.PopUpRecap->Close(); }},
        named("exit dialog", flag(ModalScreen::ExitDialog)),
        {"piggy bank", [](UIController& u) { u.OpenPiggyBankPopUp(); },
         [](UIController& u) { u.PopUpPiggyBank->VisualRoot->SetActive(false); }},
        {"map", [](UIController&) { MiniMapController::Instance()->SetVisible(true, "test"); },
         [](UIController&) { MiniMapController::Instance()->CloseInstant(); }},
        named("pet spot", flag(ModalScreen::PetSpot)),
        named("new skin", flag(ModalScreen::NewSkin)),
        named("sign-in result", flag(ModalScreen::SignResult)),
        named("sign-in calendar", flag(ModalScreen::SignCalendar)),
    };
    // If something were showing already, the checks that each screen makes the interface modal
    // would prove nothing.
    ASSERT_FALSE(ui->IsShowingPopup());
    for (const auto& c : cases) {
        c.show(*ui);
        EXPECT_TRUE(ui->IsShowingPopup()) << c.name;
        c.hide(*ui);
        EXPECT_FALSE(ui->IsShowingPopup()) << c.name;
    }
    // A message box holds the world's presses back but is not modal for the game's offers.
    ui->ShowMessage("", "Sure?", "Ok", "", nullptr, nullptr);
    Step();
    // Proves that the box is really up; without it the last check would pass with no box at all.
    EXPECT_TRUE(ui->IsPopupOpened());
    EXPECT_FALSE(ui->IsShowingPopup());
}

TEST_F(ControllerTest, AScreenDestroyedWhileShowingLeavesNoFlagBehind) {
    StartGame();
    ui->OpenShopWithIndex(0);
    ui->PopupRain->Open();
    ASSERT_TRUE(ui->IsShowingPopup());
    EndScene();
    // The flags are global, so one left set would make the next scene modal from its start. Two
    // screens are open when the scene ends, and both must clear theirs.
    EXPECT_FALSE(ModalScreens::Any());
}

TEST_F(ControllerTest, TheLookedUpMessageAsksThePlayerAndPassesTheAnswerOn) {
    StartTiny(InterfaceMap(), "Tiny", [](FarmScene& s) {
        s.game->gameObject()->AddComponent<LocalizationManager>();
    });
    Step();
    ui = scene.ui;
    int calls = 0;
    // Starts as true, so the false expected at the end can only come from the callback.
    bool answer = true;
    // The message and both button texts are keys; the box shows the texts looked up for them.
    ui->ShowLocMessage("ExitMsg", "Great", "Free", [&](bool accepted) {
        ++calls;
        answer = accepted;
    });
    Step();
    // Nobody answered yet: nothing is taken for granted.
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(ui->OpenedPopUps.size(), 1u);
    // The controller does not return the box, so the test takes it from the list of open popups
    // and needs its real type to reach the texts and buttons.
    auto* box = dynamic_cast<PopUpInfo*>(ui->OpenedPopUps[0].Get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->DescriptionText->text(), "确定要退出游戏吗？");
    EXPECT_EQ(box->AcceptButtonText->text(), "太棒了！");
    EXPECT_EQ(box->DeclineButtonText->text(), "免费");
    Tap(Centre(box->DeclineButton->gameObject()));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(answer);
}

TEST_F(ControllerTest, ClosingTheShopInTheRainLeavesTheGameScreenHidden) {
    StartGame();
    // In the dry round closing the shop brings the game screen back. In the rainy round the rain
    // popup is still open, so the screen must stay hidden.
    for (bool rain : {false, true}) {
        ui->OpenShopWithIndex(1);
        EXPECT_FALSE(ui->GameScreen->activeSelf());
        EXPECT_EQ(ui->ShopPanel->Panel(), 1);
        if (rain) ui->PopupRain->Open();
        ui->CloseShop();
        EXPECT_FALSE(ShopPanel::IsOpened());
        EXPECT_EQ(ui->GameScreen->activeSelf(), !rain) << (rain ? "raining" : "dry");
        if (rain) ui->PopupRain->Close();
    }
    // The mini-game screen takes the place of the game screen and gives it back.
    ui->HideAll();
    ui->ShowMiniGameScreen();
    EXPECT_FALSE(ui->GameScreen->activeSelf());
    // The sign root goes away and comes back together with the game screen.
    EXPECT_FALSE(ui->SignRoot->gameObject()->activeSelf());
    ui->QuitMiniGameScreen();
    EXPECT_TRUE(ui->GameScreen->activeSelf());
    EXPECT_FALSE(ui->MiniGameScreen->activeSelf());
    EXPECT_TRUE(ui->SignRoot->gameObject()->activeSelf());
}

TEST_F(ControllerTest, TheConfirmationPanelsFadeInAndOutAndStayActive) {
    StartGame();
    SellConfirmPopup* sell = ui->sellConfirmPopup.Get();
    ASSERT_TRUE(sell);
    auto* group = sell->canvasGroup.Get();
    EXPECT_EQ(group->Alpha, 0);
    ui->ShowSellConfirmPopup();
    EXPECT_TRUE(sell->isShowing);
    // Read straight after the call with no frame in between, so showing and hiding take full
    // effect at once.
    EXPECT_EQ(group->Alpha, 1);
    EXPECT_TRUE(group->Interactable);
    EXPECT_TRUE(group->BlocksRaycasts);
    ui->HideAllConfirmPopup();
    EXPECT_FALSE(sell->isShowing);
    EXPECT_EQ(group->Alpha, 0);
    // The hidden panel's object stays active, so this is what keeps the invisible panel from
    // catching presses.
    EXPECT_FALSE(group->BlocksRaycasts);
    EXPECT_TRUE(sell->gameObject()->activeSelf());
}

TEST_F(ControllerTest, ATapDuringARippleStartsItAgainAtTheNewPoint) {
    StartGame();
    engine::Image* ripple = ui->RiddleImage.Get();
    ASSERT_TRUE(ripple);
    EXPECT_FALSE(ripple->gameObject()->activeSelf());
    ui->TriggerRiddle(Vector3(100, 200, 0));
    EXPECT_TRUE(ripple->gameObject()->activeSelf());
    // Stops partway, with the ripple already grown and fading, so that a restart can be told from
    // a ripple that simply goes on.
    RunFor(0.3);
    const float grown = ripple->transform()->LocalScale().x;
    EXPECT_GT(grown, ui->RiddleSizeMin);
    EXPECT_LT(ripple->Color.a, 0.8f);
    ui->TriggerRiddle(Vector3(500, 600, 0));
    EXPECT_EQ(ripple->transform()->Position(), Vector3(500, 600, 0));
    EXPECT_EQ(ripple->transform()->LocalScale().x, ui->RiddleSizeMin);
    EXPECT_EQ(ripple->Color.a, 1);
    // This is 0.7 seconds after the first tap but only 0.4 after the second.
    RunFor(0.4);
    EXPECT_TRUE(ripple->gameObject()->activeSelf());  // the first ripple's end no longer hides it
    // Now 0.6 seconds after the second tap, its ripple has ended: the image is hidden and keeps
    // its largest size.
    RunFor(0.2);
    EXPECT_FALSE(ripple->gameObject()->activeSelf());
    EXPECT_NEAR(ripple->transform()->LocalScale().x, ui->RiddleSizeMax, 1e-4f);
}

}  // namespace
