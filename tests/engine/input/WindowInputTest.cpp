/*
 * Pushes hand-made SDL events through a real window and checks what Input reports after a single
 * Step. The window must be open before the source is installed. TearDown closes it and resets
 * Input, so no touch or key leaks into another test.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/window/Window.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class WindowInputTest : public pf::test::EngineTest {
protected:
    void TearDown() override {
        Window::Close();
        Input::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(WindowInputTest, TheWindowsEventsReachInputInTheSameFrame) {
    // The driver is read when SDL starts its video, so this must come before Window::Open.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.Width = 200;
    options.Height = 100;
    if (!Window::Open(options) || !Window::Handle()) GTEST_SKIP() << "no SDL window on this machine";
    Input::Reset();
    auto source = SdlInputSource::InstallForWindow();
    EXPECT_EQ(SdlInputSource::InstallForWindow(), source);

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = SDL_GetWindowID(Window::Handle());
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&down), 1);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    Step();
    EXPECT_TRUE(Input::BackPressed());
    ASSERT_EQ(Input::TouchCount(), 1);
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(Window::Handle(), &w, &h);
    // Touches are in pixels with y counted from the bottom: in a 200 by 100 pixel window, (10, 20)
    // becomes (10, 80).
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10.0f * w / 200, h - 20.0f * h / 100));
}

}  // namespace
