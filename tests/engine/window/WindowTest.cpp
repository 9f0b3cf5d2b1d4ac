/*
 * Checks how SDL events and the window's state reach the engine's quit, pause, listener and screen
 * calls. The event tests put events on SDL's own queue, then run a frame with Step, and look at
 * the result after that. The fixture opens a 64 by 48 window before a test and closes it
 * afterwards; where SDL cannot give one, its tests are skipped. The size calculation works on
 * plain numbers and needs no window.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/loop/Application.h"
#include "engine/loop/Loop.h"
#include "engine/render/Render.h"
#include "engine/render/Screen.h"
#include "engine/window/Window.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class WindowTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Reset();
        WindowOptions o;
        o.Width = 64;
        o.Height = 48;
        // A skip in SetUp leaves out the test body, but TearDown still runs, so Close is called
        // twice on this path.
        if (!Window::Open(o) || !Window::Handle()) {
            Window::Close();
            GTEST_SKIP() << "SDL cannot open a window here (not even offscreen); the event checks did not run";
        }
    }
    void TearDown() override {
        Window::Close();
        EngineTest::TearDown();
    }
    void PushWindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = SDL_GetWindowID(Window::Handle());
        SDL_PushEvent(&e);
    }
};

TEST(WindowSizeTest, TheWindowIsTheLargestOfItsShapeThatFitsTheUsableArea) {
    struct Case {
        const char* screen;
        Window::Size room, fit;
    } cases[] = {
        {"768 lines less a task bar", {1366, 728}, {405, 720}},
        {"1080 lines less a title bar and a panel", {1920, 1017}, {567, 1008}},
        {"a tall narrow area", {300, 2000}, {297, 528}},
        {"exactly the design size", {540, 960}, {540, 960}},
        {"no usable area known", {0, 0}, {540, 960}},
    };
    // The expected sizes are whole multiples of 9 by 16, which keeps the shape exact. For 1366 by
    // 728 the height limits: 728 / 16 gives 45 whole steps, so 405 by 720. For 300 by 2000 the
    // width limits: 300 / 9 gives 33, so 297 by 528. With no room known the design size is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const Window::Size got = Window::LargestFit({540, 960}, c.room);
        EXPECT_EQ(got.width, c.fit.width);
        EXPECT_EQ(got.height, c.fit.height);
    }
}

TEST_F(WindowTest, QuitEventAsksTheApplicationToQuit) {
    bool told = false;
    Application::AddQuitListener([&] { told = true; });
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    Step(1);
    EXPECT_TRUE(told);
    EXPECT_TRUE(Application::IsQuitting());
    EXPECT_TRUE(Loop::QuitRequested());
}

TEST_F(WindowTest, FocusChangesPauseAndResumeOncePerChange) {
    std::vector<bool> calls;
    Application::AddPauseListener([&](bool paused) { calls.push_back(paused); });
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Step(1);
    EXPECT_TRUE(Application::IsPaused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step(1);
    EXPECT_FALSE(Application::IsPaused());
    // Two losses of focus in one frame give a single true; a call per event would make three
    // entries here.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, AMinimisedOrHiddenWindowPausesLikeAPhoneAppInTheBackground) {
    struct Case {
        const char* what;
        std::vector<Uint8> events;
        std::vector<bool> calls;
    } cases[] = {
        {"minimised, restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}, {true, false}},
        {"hidden, shown", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}, {true, false}},
        {"minimised, maximised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED}, {true, false}},
        // One pause however many ways it goes away, one resume once it is back and focused.
        {"minimised and unfocused, restored, focused",
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {true, false}},
    };
    for (const auto& c : cases) {
        std::vector<bool> calls;
        const int id = Application::AddPauseListener([&](bool paused) { calls.push_back(paused); });
        for (size_t i = 0; i < c.events.size(); ++i) {
            PushWindowEvent(c.events[i]);
            // A step after each event shows the states in between: in the last case the restored
            // window is still paused, because focus has not come back.
            Step(1);
            // Paused from the first event on, up to the last one.
            EXPECT_EQ(Application::IsPaused(), i + 1 < c.events.size()) << c.what << ", event " << i;
        }
        EXPECT_EQ(calls, c.calls) << c.what;
        // The listener writes to a vector that lives for this pass, so it must go before the next
        // one.
        Application::RemoveListener(id);
    }
}

TEST_F(WindowTest, ListenersGetEveryRawEventUntilRemoved) {
    std::vector<Sint32> codes;
    int id = Window::AddEventListener([&](const SDL_Event& e) {
        if (e.type == SDL_USEREVENT) codes.push_back(e.user.code);
    });
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = 7;
    SDL_PushEvent(&e);
    e.user.code = 8;
    SDL_PushEvent(&e);
    Step(1);
    Window::RemoveEventListener(id);
    // Pushed after the removal, so 9 must not show up among the codes.
    e.user.code = 9;
    SDL_PushEvent(&e);
    Step(1);
    EXPECT_EQ(codes, (std::vector<Sint32>{7, 8}));
}

TEST_F(WindowTest, ScreenReportsTheDrawableSizeAndFollowsResolutionRequests) {
    EXPECT_EQ(Screen::Width(), 64);
    EXPECT_EQ(Screen::Height(), 48);
    EXPECT_FALSE(Render::Device().IsNull());
    Screen::SetResolution(100, 80);
    EXPECT_EQ(Screen::Width(), 100);
    // The new width is reported at once, but the pixels are read back after a frame has run at the
    // new size.
    Step(1);
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(Render::Device().ReadPixels(px, w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 80);
    Screen::SetSleepTimeout(Screen::NeverSleep);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Screen::SetSleepTimeout(Screen::SystemSetting);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
