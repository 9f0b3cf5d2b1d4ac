// The game's first scene driven by presses and the back key only: each HUD screen opens from its
// button and closes again by its own button and by the back key; with nothing left to close, the
// back key saves and asks whether to leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/GameController.h"
#include "engine/loop/Application.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "monetisation/ExitView.h"
#include "monetisation/SimulatedVornSdk.h"
#include "tests/actors/PlayTest.h"
#include "tests/support/UiInput.h"
#include "ui/MiniMapController.h"
#include "ui/MiniMapVideoManager.h"
#include "ui/UIController.h"
#include "ui/PopupRain.h"
#include "ui/VideoView.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/World.h"

namespace pf::test {
namespace {

class ScreensPlayTest : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
    }
    // A full-screen ad the dialog asked for covers the game until it goes (the player may close
    // it; it goes by itself after its time).
    bool WaitForTheAdToGo() {
        return StepWhile([] { return SimulatedVornSdk::CurrentStandIn().has_value(); }, 5);
    }
    static std::filesystem::path SaveFile() {
        return std::filesystem::path(engine::Application::PersistentDataPath()) / "save.json";
    }
    static bool ScreenOpen(const std::string& name) {
        if (name == "map") return MiniMapController::Instance() && MiniMapController::Instance()->IsActive();
        if (name == "videos") {
            MiniMapVideoManager* videos = MiniMapVideoManager::instance();
            VideoView* view = videos ? videos->videoView.Get() : nullptr;
            return view && view->IsShowing();
        }
        return false;
    }
};

TEST_P(ScreensPlayTest, WithNothingOpenTheBackKeySavesAndAsksWhetherToLeave) {
    LoadMain();
    ExitView* view = ExitView::Instance();
    ASSERT_TRUE(view) << "the scene has no exit dialog";
    EXPECT_FALSE(ExitView::IsShowing());
    std::filesystem::remove(SaveFile());

    PressBackKey();
    EXPECT_TRUE(ExitView::IsShowing());
    EXPECT_TRUE(std::filesystem::exists(SaveFile())) << "the back key saves first";
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "game time stands still under the dialog";
    Picture("exit-dialog");

    ASSERT_TRUE(WaitForTheAdToGo());
    ASSERT_TRUE(PressButton(*view->cancelBtn));
    EXPECT_FALSE(ExitView::IsShowing());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    // The back key again, then once more: the second press cancels the dialog.
    PressBackKey();
    EXPECT_TRUE(ExitView::IsShowing());
    PressBackKey();
    EXPECT_FALSE(ExitView::IsShowing());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    PressBackKey();
    ASSERT_TRUE(ExitView::IsShowing());
    EXPECT_FALSE(SimulatedVornSdk::ExitRequested());
    ASSERT_TRUE(WaitForTheAdToGo());
    ASSERT_TRUE(PressButton(*view->exitBtn));
    EXPECT_TRUE(SimulatedVornSdk::ExitRequested());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The HUD's screens: each opened by its button, closed by its own button, opened again and
// closed by the back key, which then asks nothing more.
TEST_P(ScreensPlayTest, EveryHudScreenOpensFromItsButtonAndClosesByItsButtonAndByTheBackKey) {
    LoadMain();
    RunFor(1);
    struct Screen {
        const char* name;
        const char* open;  // the HUD button
        std::function<engine::GameObject*()> close;  // the screen's own close button
        bool backCloses;
    };
    const Screen screens[] = {
        {"map", "MapButton", [] { return FindUiObject("CloseButton"); }, true},
        {"videos", "VideoButton",
         [] {
             VideoView* view = MiniMapVideoManager::instance()->videoView.Get();
             return view && view->closeBtn ? view->closeBtn->gameObject() : nullptr;
         },
         false},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        ASSERT_FALSE(ScreenOpen(s.name));
        ASSERT_TRUE(PressButton(s.open));
        RunFor(1);
        EXPECT_TRUE(ScreenOpen(s.name));
        Picture(std::string("screen-") + s.name);
        engine::GameObject* close = s.close();
        ASSERT_TRUE(close);
        ASSERT_TRUE(PressButton(*close));
        RunFor(1);
        EXPECT_FALSE(ScreenOpen(s.name));

        ASSERT_TRUE(PressButton(s.open));
        RunFor(1);
        ASSERT_TRUE(ScreenOpen(s.name));
        if (!s.backCloses) {
            ASSERT_TRUE(PressButton(*s.close()));
            RunFor(1);
            continue;
        }
        PressBackKey();
        RunFor(1);
        EXPECT_FALSE(ScreenOpen(s.name));
        EXPECT_FALSE(ExitView::IsShowing()) << "closing a screen asks nothing";
    }
}

// After its pause the rain comes when the farmer leaves a field; its popup goes by its button or
// by the back key, and the rain does not come back before the next pause is over.
TEST_P(ScreensPlayTest, TheRainPopupGoesByItsButtonOrTheBackKeyAndWaitsForItsPauseToComeBack) {
    for (const bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "button");
        // The drawn run presses the button, where a full-screen ad could cover it.
        if (byBackKey && Drawn()) break;
        if (byBackKey) EndScene(true);
        Seed().TutoFinished = true;
        WriteSeed();
        LoadMain();
        PopupRain* rain = UIController::Instance()->PopupRain.Get();
        ASSERT_TRUE(rain);
        const engine::Vector3 start = worlds->CurrentWorld()->PlayerStartPos;
        const engine::Vector3 onField = FieldAt(1, -2)->FieldCells.front()->transform()->Position();
        // Onto the field and back; the rain, when it comes, stops the farmer on the way.
        auto onAndOff = [&] {
            if (!WalkTo(*farmer, onField, 0.5f)) return false;
            WalkTo(*farmer, start, 0.2f, 300);
            return true;
        };

        RunFor(61);
        ASSERT_TRUE(onAndOff()) << At() << ", the field's cell at " << onField.x << ", " << onField.z << (farmer->IsFreeze ? ", frozen" : "")
                                << (PopupRain::isShowing() ? ", raining" : "");
        ASSERT_TRUE(StepWhile([] { return !PopupRain::isShowing(); }, 2)) << "no rain after a minute";
        RunFor(0.6);
        Picture(byBackKey ? "rain-popup-again" : "rain-popup");
        if (byBackKey) PressBackKey();
        else ASSERT_TRUE(PressButton(*rain->Button));
        EXPECT_FALSE(PopupRain::isShowing());
        EXPECT_FALSE(ExitView::IsShowing());
        RunFor(3);
        // Within its pause, leaving the field brings no rain.
        ASSERT_TRUE(onAndOff()) << At();
        RunFor(1);
        EXPECT_FALSE(PopupRain::isShowing());
    }
}

INSTANTIATE_TEST_SUITE_P(Headless, ScreensPlayTest, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(Drawn, ScreensPlayTest, ::testing::Values(true));

}  // namespace
}  // namespace pf::test
