// The HUD's piggy-bank button over the bank: its fill, its looks when full, the pig's wiggle
// while the bank is ready, and the press that opens the popup.
#include "core/FarmSave.h"
#include "engine/tween/Tweens.h"
#include "monetisation/PiggyBankButton.h"
#include "monetisation/PopUpPiggyBank.h"
#include "tests/ui/interface/InterfaceTest.h"

using namespace pf::test;

namespace {

// Each test starts a running game with the button found and the two thresholds set to known
// numbers, so that its balances can be worked out from them.
class PiggyBankButtonTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        StartGame();
        button = ui->PiggyBankButton.Get();
        ASSERT_TRUE(button);
        game->FirstThreshold = 10;
        game->SecondThreshold = 40;
    }
    // The balance goes straight into the save, so nothing tells the button about it; the refresh
    // by hand brings its looks up to date before the checks. Passing false refreshes without the
    // bounce.
    void Fill(int balance) {
        Save()->PiggyBankBalance = balance;
        ui->RefreshPiggyBankButton(false);
    }
    PiggyBankButton* button = nullptr;
};

TEST_F(PiggyBankButtonTest, TheButtonShowsTheBanksFillAndItsFullLook) {
    ASSERT_TRUE(button->FillImage && button->FullRoot && button->FillRoot && button->Shine && button->PictoRoot);
    const int capacity = game->PiggyBankSecondThreshold();
    ASSERT_GT(capacity, 0);
    // Full comes last on purpose: the glow check after the loop needs the bank left full.
    for (int balance : {0, capacity / 2, capacity}) {
        SCOPED_TRACE(balance);
        Fill(balance);
        const bool full = balance >= capacity;
        EXPECT_FLOAT_EQ(button->FillImage->FillAmount, game->PiggyBankRatio());
        EXPECT_EQ(button->FullRoot->activeSelf(), full);
        EXPECT_EQ(button->Shine->gameObject()->activeSelf(), full);
        EXPECT_EQ(button->FillRoot->activeSelf(), !full);
    }
    // Full, the glow turns half a turn every five seconds.
    const float before = button->Shine->transform()->LocalEulerAngles().z;
    // Half a turn in five seconds is 36 degrees a second. Only a whole turn, after ten seconds,
    // would bring the angle back and hide the motion.
    Step(150);
    EXPECT_NE(button->Shine->transform()->LocalEulerAngles().z, before);
}

TEST_F(PiggyBankButtonTest, ThePigWigglesOnlyWhileTheBankIsReadyAndBouncesWhenADiamondLands) {
    engine::Transform* pig = button->PictoRoot->transform();
    Fill(game->FirstThreshold + 1);
    ASSERT_TRUE(game->PiggyBankIsReady());
    bool turned = false;
    // The pig passes through its rest pose, so one look at the end could miss the wiggle; the loop
    // looks after every step and stops at the first turn.
    for (int i = 0; i < 150 && !turned; ++i) {
        Step();
        turned = pig->LocalRotation() != engine::Quaternion::Identity();
    }
    EXPECT_TRUE(turned);

    Fill(0);
    Step(240);  // a shake under way ends; no new one starts
    EXPECT_TRUE(pig->LocalRotation() == engine::Quaternion::Identity());

    // The balance is still 0 here, so the bounce comes from the true argument and not from the
    // bank being ready.
    ui->RefreshPiggyBankButton(true);
    Step(3);
    EXPECT_GT(pig->LocalScale().x, 1.0f);
    Step(30);
    EXPECT_FLOAT_EQ(pig->LocalScale().x, 1.0f);
}

TEST_F(PiggyBankButtonTest, APressOpensThePiggyBankPopup) {
    ::PopUpPiggyBank* popup = ui->PopUpPiggyBank.Get();
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->IsOpened());
    TapOn(button->gameObject());
    EXPECT_TRUE(popup->IsOpened());
}

}  // namespace
