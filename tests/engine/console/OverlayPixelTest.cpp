// The console overlay drawn by the OpenGL device (SDL's offscreen driver when there is no
// display) over the interface, read back by pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/console/ConsoleOverlay.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Render.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Window.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FramePixels.h"
#include "tests/support/OffscreenWindow.h"

using namespace engine;

namespace {

// The window and the screen are given this same size, so one interface pixel is one pixel read
// back.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Puts a white interface under the overlay, so that a dark pixel can only come from something
// drawn on top. A skip in SetUp leaves out the test body but still runs TearDown, which therefore
// has to work without an open window.
class OverlayPixelTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!pf::test::OpenOffscreenWindow(kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL context can be made on this machine; the pixel checks did not run";
        Screen::SetSizeFromWindow(kWidth, kHeight);
        ConsoleOverlay::Install();
        // A white interface under the overlay.
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        RectTransform* full = RectTransform::Create("White", root->transform());
        // Anchors at opposite corners with no extra size stretch the image over the whole canvas.
        full->SetAnchorMin({0, 0});
        full->SetAnchorMax({1, 1});
        full->SetSizeDelta({0, 0});
        full->gameObject()->AddComponent<Image>();
    }
    void TearDown() override {
        ConsoleOverlay::SetOpen(false);
        Input::Reset();
        Window::Close();
        EngineTest::TearDown();
        Screen::Reset();
        Render::RenderFrame();
    }
    // Brightness at a point given from the top left, as the overlay places its windows.
    int Brightness(int x, int yFromTop) {
        pf::test::FramePixels frame;
        EXPECT_TRUE(frame.Read());
        // The mean of the three channels, 0 to 255, is taken from a frame read anew on each call,
        // so a test has to step before it can see a change.
        Color32 p = frame.AtTop(x, yFromTop);
        return (p.r + p.g + p.b) / 3;
    }
};

TEST_F(OverlayPixelTest, TheConsoleDrawsOverTheInterfaceWhileOpen) {
    Step(2);
    // The limits of 240 and 90 lie far apart, so small differences in blending between drivers do
    // not matter.
    EXPECT_GT(Brightness(100, 100), 240) << "the interface alone";
    ConsoleOverlay::SetOpen(true);
    Step(2);
    EXPECT_LT(Brightness(100, 100), 90) << "inside the console window";
    // A point outside the console window must stay white, which rules out an overlay that darkens
    // the whole screen.
    EXPECT_GT(Brightness(500, 900), 240) << "beside it";
    ConsoleOverlay::SetOpen(false);
    Step(2);
    EXPECT_GT(Brightness(100, 100), 240);
}

TEST_F(OverlayPixelTest, TheKeyPressedInTheWindowOpensIt) {
    // A context can exist without an SDL window. The events below need the ID of one, so the test
    // is skipped in that case.
    if (!Window::Handle()) GTEST_SKIP() << "no SDL window to send keys to";
    Input::Reset();
    SdlInputSource::InstallForWindow();
    // Press and release travel through the real SDL queue in separate frames. SDL_PushEvent
    // returns 1 when an event was queued; 0 would mean that a filter dropped it.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event key{};
        key.type = type;
        key.key.windowID = SDL_GetWindowID(Window::Handle());
        key.key.keysym.sym = SDLK_F1;
        ASSERT_EQ(SDL_PushEvent(&key), 1);
        Step();
    }
    // One more frame, so the opened console has been drawn by the time the pixels are read.
    Step();
    EXPECT_TRUE(ConsoleOverlay::IsOpen());
    EXPECT_LT(Brightness(100, 100), 90);
}

}  // namespace
