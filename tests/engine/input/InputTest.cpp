/*
 * Plays timed events into Input and checks frame by frame what the game would read: touches, keys,
 * mouse buttons, scrolling and the back key. Most tests script their events by frame number and
 * then step with Next; the last one feeds raw SDL events to an SdlInputSource to check the
 * conversion. Input applies the waiting events at a frame step, so reads before the step still
 * show the previous state. Touches and the left mouse button stand in for each other, which
 * several tests rely on.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/SdlInputSource.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class InputTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Install();
        Input::Reset();
        script = std::make_shared<ScriptedInputSource>();
        Input::SetSource(script);
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
    }
    // Steps one frame and returns what frame it was.
    int Next() {
        // The first call in a test runs frame 1, so an event scripted for frame 2 shows after the
        // second call.
        Step();
        return Time::FrameCount();
    }
    std::shared_ptr<ScriptedInputSource> script;
};

TEST_F(InputTest, ScriptedTouchGoesThroughItsPhasesInTheRightFrames) {
    script->TouchDown(2, 5, {100, 200})
        .TouchMove(3, 5, {110, 190})
        .TouchMove(4, 5, {110, 190})
        .TouchUp(5, 5, {120, 180});

    // What one frame should report. When the count is 0 the other values are placeholders and are
    // not compared.
    struct Expect {
        int count;
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // Row i belongs to frame i + 1. The delta is the position minus that of the frame before:
    // (110, 190) - (100, 200) = (10, -10). A move to the same place counts as Stationary, and a
    // lifted finger is still listed for one frame as Ended.
    const Expect frames[] = {
        {0, TouchPhase::Began, {}, {}},
        {1, TouchPhase::Began, {100, 200}, {0, 0}},
        {1, TouchPhase::Moved, {110, 190}, {10, -10}},
        {1, TouchPhase::Stationary, {110, 190}, {0, 0}},
        {1, TouchPhase::Ended, {120, 180}, {10, -10}},
        {0, TouchPhase::Began, {}, {}},
    };
    for (const Expect& e : frames) {
        int frame = Next();
        ASSERT_EQ(Input::TouchCount(), e.count) << "frame " << frame;
        if (e.count == 0) continue;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, e.phase) << "frame " << frame;
        EXPECT_EQ(t.position, e.position) << "frame " << frame;
        EXPECT_EQ(t.deltaPosition, e.delta) << "frame " << frame;
        EXPECT_EQ(t.fingerId, 0) << "fingers are numbered from 0, whatever the device calls them";
    }
}

TEST_F(InputTest, KeyDownIsTrueOnlyInTheFrameItWasPressed) {
    script->KeyDown(2, KeyCode::Space).KeyUp(4, KeyCode::Space);
    struct Expect {
        bool held, down, up;
    };
    // Pressed in frame 2 and released in frame 4: held covers frames 2 and 3, and the frame of the
    // release already reads as not held.
    const Expect frames[] = {{false, false, false}, {true, true, false}, {true, false, false},
                             {false, false, true}, {false, false, false}};
    for (const Expect& e : frames) {
        int frame = Next();
        EXPECT_EQ(Input::GetKey(KeyCode::Space), e.held) << "frame " << frame;
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Space), e.down) << "frame " << frame;
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Space), e.up) << "frame " << frame;
        EXPECT_EQ(Input::AnyKey(), e.held) << "frame " << frame;
        EXPECT_EQ(Input::AnyKeyDown(), e.down) << "frame " << frame;
    }
}

TEST_F(InputTest, APressAndReleaseBetweenTwoFramesIsSeenInTwoFrames) {
    // Everything after the held-over release waits with it, so the order stays as it happened.
    script->KeyDown(2, KeyCode::Escape).KeyUp(2, KeyCode::Escape).KeyDown(2, KeyCode::M);
    // The touch waits behind the keys, and then its own release waits once more. Escape goes down
    // in frame 2; its release, M and the touch come in frame 3; the finger lifts in frame 4 and is
    // gone in frame 5.
    script->TouchDown(2, 1, {5, 5}).TouchUp(2, 1, {5, 5});
    Next();
    Next();
    EXPECT_TRUE(Input::BackPressed());
    // M was pressed in the same scripted frame but after the delayed release, so it must not
    // overtake it.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::M));
    EXPECT_EQ(Input::TouchCount(), 0);
    Next();
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::M));
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Next();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Next();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TheMouseIsTouchZeroAndTheFirstFingerIsTheMouse) {
    // Frames 2 to 4 use the left button, which doubles as a touch. Frame 6 uses the right one, and
    // frames 8 and 9 go the other way, with a finger acting as the mouse.
    script->MouseDown(2, 0, {10, 20}).MouseMove(3, {15, 25}).MouseUp(4, 0, {15, 25});
    script->MouseDown(6, 1, {1, 1});
    script->TouchDown(8, 42, {300, 400}).TouchUp(9, 42, {310, 400});

    Next();
    Next();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Next();
    // The touch phases follow the mouse: press, move and release become Began, Moved and Ended.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::MousePosition(), Vector3(15, 25, 0));
    Next();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Next();
    Next();  // frame 6: the right button is no touch
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse1));
    EXPECT_EQ(Input::TouchCount(), 0);

    Next();
    Next();  // frame 8: a finger presses the left button where it lands
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::MousePosition(), Vector3(300, 400, 0));
    Next();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The finger moved while lifting, and the mouse position follows it to the place of release.
    EXPECT_EQ(Input::MousePosition(), Vector3(310, 400, 0));
}

TEST_F(InputTest, FingerNumbersAreTheLowestFreeOnes) {
    // Device finger 100 gets number 0 and 200 gets 1. Lifting 100 in frame 3 frees 0, which finger
    // 300 takes in frame 5.
    script->TouchDown(2, 100, {1, 1}).TouchDown(2, 200, {2, 2}).TouchUp(3, 100, {1, 1}).TouchDown(5, 300, {3, 3});
    Next();
    Next();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Next();
    Next();
    Next();
    ASSERT_EQ(Input::TouchCount(), 2);
    // The list is ordered by arrival, not by number: the older finger 1 comes before the new
    // finger 0.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(3, 3));
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsReported) {
    Input::SetMultiTouchEnabled(false);
    // Finger 2 lands while finger 1 is down and is ignored until it lifts, even after finger 1 has
    // gone. Finger 3 lands on an empty screen and is reported again.
    script->TouchDown(2, 1, {1, 1}).TouchDown(3, 2, {2, 2}).TouchMove(4, 2, {9, 9}).TouchUp(5, 1, {1, 1});
    script->TouchUp(7, 2, {9, 9}).TouchDown(8, 3, {4, 4});
    Next();
    for (int f = 2; f <= 6; ++f) {
        ASSERT_EQ(Next(), f);
        // Frame 5 still lists finger 1 as it lifts. In frame 6 finger 2 is on the screen, yet the
        // count is 0.
        ASSERT_EQ(Input::TouchCount(), f <= 5 ? 1 : 0) << "frame " << f;
        if (f <= 5) {
            EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1)) << "frame " << f;
        }
    }
    Next();
    Next();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(4, 4));
}

TEST_F(InputTest, ScrollAddsUpWithinAFrameAndOutOfRangeTouchesWarn) {
    // Both amounts fall in the same frame and add up to 3; the frame after starts again from zero.
    script->Scroll(2, {0, 1}).Scroll(2, {0, 2});
    Next();
    Next();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 3));
    Next();
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));
    ScopedLogCapture log;
    // No finger is down, so even index 0 is out of range; the call warns and returns.
    Input::GetTouch(0);
    EXPECT_TRUE(log.Contains("out of range", LogLevel::Warning));
}

// `which` names the device an event came from. SDL puts SDL_TOUCH_MOUSEID there for mouse events
// it derives from a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}
// SDL sets `repeat` to a value other than zero when a held key fires again.
SDL_Event Key(Uint32 type, SDL_Keycode key, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

TEST_F(InputTest, SdlEventsBecomeBottomLeftPixelsAndTheBackKeyIsEscape) {
    auto sdl = std::make_shared<SdlInputSource>();
    sdl->SetScreenSize(400, 300, 800, 600);  // a high-density screen: two pixels a point
    Input::SetSource(sdl);

    // SDL counts from the top left in points: (10, 20) is pixel (20, 40), and turning y over gives
    // 600 - 40 = 560.
    sdl->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    // Has to be dropped, as the finger reports itself separately. Otherwise the mouse would jump
    // to this point.
    sdl->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 99, 99, SDL_TOUCH_MOUSEID));  // made up from a finger
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 77;
    // Finger positions are fractions of the window: 0.5 * 800 = 400, and (1 - 0.25) * 600 = 450
    // from the bottom.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    sdl->HandleEvent(finger);
    sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    Next();
    EXPECT_EQ(Input::MousePosition(), Vector3(20, 560, 0));
    // The mouse button is the first touch and the finger the second; the position of the mouse
    // stays with the mouse.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).position, Vector2(400, 450));
    EXPECT_TRUE(Input::BackPressed());

    sdl->HandleEvent(Key(SDL_KEYDOWN, SDLK_AC_BACK, 1));  // auto-repeat
    // A repeat is no new press, so BackPressed stays false while the key still counts as held.
    Next();
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // A window without focus would not hear of the releases, so the key and the button held at
    // this moment are let go here. Without that they would stay pressed when the player comes
    // back.
    sdl->HandleEvent(focus);  // the releases will happen elsewhere
    Next();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

}  // namespace
