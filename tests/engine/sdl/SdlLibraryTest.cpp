// A headless run never opens SDL; the first window does, and then SDL works as linked.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/sdl/SdlLibrary.h"
#include "engine/ui/Clipboard.h"
#include "engine/window/Window.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class SdlLibraryTest : public pf::test::EngineTest {
protected:
    void TearDown() override {
        Window::Close();
        EngineTest::TearDown();
    }
};

TEST_F(SdlLibraryTest, AHeadlessRunNeverOpensSdlAndAWindowDoes) {
    ASSERT_FALSE(SdlLibrary::IsLoaded()) << "this program opens SDL in this test only";
    WindowOptions headless;
    headless.Headless = true;
    EXPECT_FALSE(Window::Open(headless));
    Input::Install();
    Step(3);
    Clipboard::SetText("seeds");
    EXPECT_EQ(Clipboard::GetText(), "seeds");
    Clipboard::StartTextInput();
    Clipboard::StopTextInput();
    Screen::SetSleepTimeout(Screen::NeverSleep);
    // What asks after SDL without needing it answers for an SDL not there.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_FALSE(SdlLibrary::IsLoaded());
    Window::Close();

    WindowOptions window;
    window.Width = 64;
    window.Height = 48;
    if (!Window::Open(window)) GTEST_SKIP() << "no window can be made here, even offscreen";
    EXPECT_TRUE(SdlLibrary::IsLoaded());
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    ASSERT_NE(SDL_GetCurrentVideoDriver(), nullptr);
    Step(2);
}

}  // namespace
