// What the simulated SDK draws over the game: the full-screen video with its close button,
// and the native ads' placeholders. Checked in the frames of an offscreen window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Render.h"
#include "engine/render/Screenshots.h"
#include "engine/ui/Ui.h"
#include "engine/window/Window.h"
#include "monetisation/SdkStandInOverlay.h"
#include "tests/monetisation/native/NativeAdTest.h"
#include "tests/support/FramePixels.h"
#include "tests/support/OffscreenWindow.h"

using engine::Color32;

namespace pf::test {
namespace {

// Shows simulated ads and checks both the overlay's objects and the pixels of the rendered frame.
// The base fixture adds the UI and a scripted input source and can run without a window, while the
// pixel fixture adds an offscreen window and a camera with a plain sky. A typical pixel test
// installs a profile, steps to a settled frame, keeps its colour as the reference, opens an ad,
// lets time pass and compares again. Taps are queued for a coming frame, so their effect can be
// checked only after stepping.
class StandInOverlayTest : public NativeAdTest {
protected:
    void SetUp() override {
        NativeAdTest::SetUp();
        engine::Ui::Install();
        // Input is reset first so that nothing from an earlier test is carried over. The source is
        // kept in a member as well, because tests queue their taps on it later.
        engine::Input::Reset();
        Source = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(Source);
        engine::Input::Install();
    }
    void TearDown() override {
        NativeAdTest::TearDown();
        engine::Input::Reset();
    }
    // Every answer of one showRewarded, as it comes.
    std::shared_ptr<std::vector<bool>> ShowVideo(const std::string& place) {
        // The answer comes frames after this function has returned, so the callback holds its own
        // share of the list. Keeping a list rather than one flag also reveals a second answer to
        // the same request.
        auto answers = std::make_shared<std::vector<bool>>();
        VornAdsManager::showRewarded(place, [answers](bool watched) { answers->push_back(watched); });
        return answers;
    }
    // The screen is half the canvas in both directions, 540/1080 and 960/1920, so the SDK is
    // expected to place this at 150 x 100 pixels, 50 from the left and 25 from the top.
    static Vorn::NativeAdRect LoadMsgRect() {
        // 300 x 200 units at (100, 50) from the top left of a 1080 x 1920 canvas on this screen.
        return {300, 200, 100, 50, 1080, 1920, kWidth, kHeight};
    }

    std::shared_ptr<engine::ScriptedInputSource> Source;
};

TEST_F(StandInOverlayTest, NothingIsDrawnWhenFramesAreNot) {
    engine::Render::Install(nullptr);  // headless: the null device
    ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
    AddFacade();
    Step();
    auto answers = ShowVideo("box_zozi");
    Vorn::ADManager::Instance()->OpenYsAd(LoadMsgRect(), "load_msg");
    Step();
    EXPECT_TRUE(SimulatedVornSdk::CurrentStandIn());
    EXPECT_EQ(SdkStandInOverlay::Root(), nullptr);
    EXPECT_EQ(engine::SceneManager::Instance().Find("SdkStandIns"), nullptr);
    RunFor(2.1);
    EXPECT_EQ(*answers, std::vector<bool>{true});
}

class StandInPixelTest : public StandInOverlayTest {
protected:
    void SetUp() override {
        StandInOverlayTest::SetUp();
        // A skip here ends the set-up and leaves out the test body, but TearDown still runs, so it
        // has to cope with a window that was not opened.
        if (!OpenOffscreenWindow(kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL context can be made on this machine; the pixel checks did not run";
        engine::Screen::SetSizeFromWindow(kWidth, kHeight);
        // The game's frame: a plain sky.
        auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->ClearFlags = engine::CameraClearFlags::SolidColor;
        camera->BackgroundColor = engine::Color(0.62f, 0.85f, 0.94f, 1);
    }
    void TearDown() override {
        engine::Window::Close();
        StandInOverlayTest::TearDown();
        engine::Render::RenderFrame();
    }
    // The last frame's pixel, from the screen's top left.
    Color32 At(int x, int yFromTop) {
        FramePixels frame;
        // A failed read is reported but doesn't stop the test, so the colour returned after it
        // means nothing.
        EXPECT_TRUE(frame.Read());
        return frame.AtTop(x, yFromTop);
    }
    Color32 Middle() { return At(kWidth / 2, kHeight / 2); }
    // Compares red, green and blue separately and ignores alpha. The default of 4 absorbs small
    // rounding differences: 200 and 203 match, 200 and 206 don't. Tests that expect a different
    // picture pass 40 and negate the result, which demands a clear change in at least one channel.
    static bool Near(Color32 a, Color32 b, int tol = 4) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    void TapCloseButton() {
        engine::Button* close = SdkStandInOverlay::CloseButton();
        // This assertion leaves only the helper; the calling test goes on with its own checks.
        ASSERT_NE(close, nullptr);
        engine::Vector3 c[4];
        close->rectTransform()->GetWorldCorners(c);
        // Opposite corners averaged give the button's middle. The tap is set for the next frame,
        // and the three steps leave time for the press, the release and the click's effect.
        Source->Tap(engine::Time::FrameCount() + 1, {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        Step(3);
    }
};

TEST_F(StandInPixelTest, TheVideoCoversTheGameForItsLengthAndTheGameIsBackAfter) {
    ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
    AddFacade();
    Step(2);
    const Color32 game = Middle();

    auto answers = ShowVideo("box_zozi");
    Step();
    EXPECT_FALSE(Near(Middle(), game, 40)) << "the video stand-in is over the game";
    ASSERT_NE(SdkStandInOverlay::VideoLabel(), nullptr);
    EXPECT_NE(SdkStandInOverlay::VideoLabel()->text().find("box_zozi"), std::string::npos);
    // Kept in the build tree beside the play run's screenshots, to look at.
    EXPECT_TRUE(engine::Screenshots::Capture(std::string(PF_BINARY_DIR) + "/screenshots/sdk-video-stand-in.png"));
    // The video lasts 2 seconds. After one step and 1.8 seconds it must still be up and
    // unanswered; the further 0.3 seconds take it past its end.
    RunFor(1.8);
    EXPECT_TRUE(answers->empty());
    EXPECT_FALSE(Near(Middle(), game, 40));

    RunFor(0.3);
    EXPECT_EQ(*answers, std::vector<bool>{true});
    // The interstitial that follows every video has its turn, then the game is back.
    ASSERT_NE(SdkStandInOverlay::VideoLabel(), nullptr);
    EXPECT_NE(SdkStandInOverlay::VideoLabel()->text().find("activity_fail"), std::string::npos);
    RunFor(2.2);
    EXPECT_FALSE(SimulatedVornSdk::CurrentStandIn());
    EXPECT_TRUE(Near(Middle(), game)) << "nothing is left over the game";
    EXPECT_EQ(SdkStandInOverlay::Root(), nullptr);
    EXPECT_EQ(*answers, std::vector<bool>{true});
}

TEST_F(StandInPixelTest, TheCloseButtonEndsTheVideoUnwatched) {
    ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
    AddFacade();
    Step(2);
    const Color32 game = Middle();

    auto answers = ShowVideo("dj_zozi");
    RunFor(0.5);
    TapCloseButton();
    // One false is the whole answer. Closing the interstitial afterwards must not add another,
    // which is why the list is compared again at the end.
    EXPECT_EQ(*answers, std::vector<bool>{false});
    ASSERT_TRUE(SimulatedVornSdk::CurrentStandIn());
    EXPECT_EQ(SimulatedVornSdk::CurrentStandIn()->adName, "activity_fail");
    TapCloseButton();
    EXPECT_FALSE(SimulatedVornSdk::CurrentStandIn());
    EXPECT_TRUE(Near(Middle(), game));
    EXPECT_EQ(*answers, std::vector<bool>{false});
}

TEST_F(StandInPixelTest, ANativeAdIsFramedWhereTheSdkWasToldUntilItCloses) {
    ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
    Step();
    const Color32 sky = At(10, 10);
    Vorn::ADManager::Instance()->OpenYsAd(LoadMsgRect(), "load_msg");  // pixels 150 x 100 at (50, 25)
    Step();
    // One pixel inside the rectangle's corner at (50, 25), so this lands on the frame line. The
    // rectangle covers columns 50 to 199 and rows 25 to 124: row 123 is on the lower edge, (125,
    // 75) is the middle, and column 205 and row 129 lie outside.
    const Color32 frame = At(51, 26);
    EXPECT_GT(frame.r, 200);
    EXPECT_GT(frame.g, 150);
    EXPECT_LT(frame.b, 100);
    EXPECT_TRUE(Near(At(51, 26 + 97), frame)) << "the frame's lower edge";
    EXPECT_FALSE(Near(At(50 + 75, 25 + 50), sky, 40)) << "the placeholder's face";
    EXPECT_TRUE(Near(At(50 + 155, 25 + 50), sky)) << "beside it";
    EXPECT_TRUE(Near(At(51, 25 + 104), sky)) << "below it";
    // Nothing catches a touch meant for the game.
    EXPECT_FALSE(SdkStandInOverlay::CloseButton());

    Vorn::ADManager::Instance()->CloseAd("load_msg");
    Step(2);
    EXPECT_TRUE(Near(At(51, 26), sky));
    EXPECT_EQ(SdkStandInOverlay::Root(), nullptr);
}

TEST_F(StandInPixelTest, TheStubProfileNeverDrawsOverTheGame) {
    SimulatedVornSdk::Placement("box_zozi").ready = true;
    SimulatedVornSdk::Placement("box_zozi").showSeconds = 2;
    AddFacade();
    Step(2);
    const Color32 game = Middle();
    ShowVideo("box_zozi");
    Vorn::ADManager::Instance()->OpenYsAd(LoadMsgRect(), "load_msg");
    Step();
    EXPECT_TRUE(SimulatedVornSdk::CurrentStandIn());
    EXPECT_EQ(SdkStandInOverlay::Root(), nullptr);
    EXPECT_TRUE(Near(Middle(), game));
}

}  // namespace
}  // namespace pf::test
