// The creative camera: the recorder plays the move between two recorded poses on real time,
// the flight controls follow the held buttons and the stick, and nothing moves while it is off.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ScriptedTouches.h"
#include "tests/support/UiInput.h"
#include "tests/support/farm/FarmTest.h"
#include "engine/reflect/Reflect.h"
#include "tools/CreativeCameraManager.h"
#include "tools/ICameraTweakable.h"

using engine::Quaternion;
using engine::Vector3;

namespace pf::test {
namespace {

// Counts the resets it receives, so a test can tell when the manager resets the camera component
// named in its settings.
struct TestTweakable : engine::Behaviour, ICameraTweakable {
    int resets = 0;
    void ResetCamera() override { ++resets; }
};

// The knob's place on screen (the interface is an overlay: world points are pixels).
engine::Vector2 Knob(const Stick* knob) {
    const Vector3 p = knob->transform()->Position();
    return {p.x, p.y};
}

// Builds the creative camera tool by hand: a camera under a rig, and a tool screen with recorder,
// thumbstick and settings, all tied together by the manager. Tests place the camera with Pose,
// work the tool through its components or its Play button, let frames pass and then check the
// camera's pose. The tool is still off when SetUp ends, so a test that needs it calls
// EnableCreativeCamera first.
class CreativeCameraTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        // SetUp runs for each test while the type registry outlives them, so the type is
        // registered on the first run only.
        if (!engine::TypeRegistry::Of<TestTweakable>())
            engine::Reflect<TestTweakable>("Test.TestTweakable").Base<engine::Behaviour>();
        // The script sits on the rig and the camera on its child. The tests read the camera's
        // world pose, so it doesn't matter to them which of the two is moved.
        auto* rig = engine::GameObject::Create("Rig");
        auto* camGo = engine::GameObject::Create("Camera");
        camGo->transform()->SetParent(rig->transform(), false);
        cam = camGo->AddComponent<engine::Camera>();
        cam->FieldOfView = 50;
        script = rig->AddComponent<CreativeCameraScript>();

        // The tool screen on a screen canvas, pressed by scripted touches through the event system.
        touches.Install();
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        auto* root = engine::GameObject::Create("CreativeRoot");
        root->transform()->SetParent(canvas->transform(), false);
        creativeRoot = root->AddComponent<engine::RectTransform>();
        auto* recGo = engine::GameObject::Create("Recorder");
        recGo->SetActive(false);  // its buttons are set before it wakes, as scene data does
        recGo->transform()->SetParent(root->transform(), false);
        recGo->AddComponent<engine::RectTransform>();
        recorder = recGo->AddComponent<TravellingRecorder>();
        auto* fieldGo = engine::GameObject::Create("Duration");
        fieldGo->transform()->SetParent(recGo->transform(), false);
        fieldGo->AddComponent<engine::RectTransform>();
        duration = fieldGo->AddComponent<engine::InputField>();
        recorder->_playInputDuration = duration;
        // Top left, clear of where the pointer tests drag.
        engine::RectTransform* play = engine::RectTransform::Create("Play", recGo->transform());
        play->SetSizeDelta({200, 100});
        play->SetAnchoredPosition({-400, 800});
        play->gameObject()->AddComponent<engine::Image>();
        playButton = play->gameObject()->AddComponent<engine::Button>();
        recorder->_playButton = playButton;
        recGo->SetActive(true);
        auto* stickGo = engine::GameObject::Create("Thumbstick");
        stickGo->transform()->SetParent(root->transform(), false);
        stick = stickGo->AddComponent<VirtualThumbstick>();
        auto* settingsGo = engine::GameObject::Create("Settings");
        settingsGo->transform()->SetParent(root->transform(), false);
        settings = settingsGo->AddComponent<CreativeCameraSettings>();

        auto* managerGo = engine::GameObject::Create("CreativeCamera");
        managerGo->SetActive(false);  // its references are set before it wakes, as scene data does
        manager = managerGo->AddComponent<CreativeCameraManager>();
        // No component on the rig has this name. The switching test relies on that for its first
        // half.
        manager->CameraSettings.CameraType = "CameraRig";
        manager->CreativeCameraScript = script;
        manager->TravellingRecorder = recorder;
        manager->VirtualThumbstick = stick;
        manager->CreativeCameraSettings = settings;
        manager->CreativeRoot = creativeRoot;
        managerGo->SetActive(true);
        // One frame passes with everything wired up before a test begins.
        Step();
    }
    // The enabled flag is static and the time scale is global, so both would leak into the next
    // test if they were not put back here. Scripted touches are removed for the same reason,
    // before the base fixture is torn down.
    void TearDown() override {
        CreativeCameraManager::IsEnabled = false;
        engine::Time::SetTimeScale(1);
        ScriptedTouches::Uninstall();
        FarmTest::TearDown();
    }
    // The recorder's Play button, pressed where it stands on the screen.
    ::testing::AssertionResult Play() { return PressButton(*playButton); }
    // Puts the camera somewhere directly, without the tool, in world coordinates and with angles
    // in degrees.
    void Pose(const Vector3& p, const Vector3& euler, float fov) {
        cam->transform()->SetPositionAndRotation(p, Quaternion::Euler(euler));
        cam->FieldOfView = fov;
    }
    // Compares axis by axis, so eps bounds each coordinate and not the distance between the
    // points.
    static void ExpectNear(const Vector3& a, const Vector3& b, float eps = 0.01f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    // SetUp fills these in again each time it runs, so a pointer copied before a TearDown must not
    // be used after it.
    engine::Camera* cam = nullptr;
    CreativeCameraScript* script = nullptr;
    engine::RectTransform* creativeRoot = nullptr;
    TravellingRecorder* recorder = nullptr;
    engine::InputField* duration = nullptr;
    VirtualThumbstick* stick = nullptr;
    CreativeCameraSettings* settings = nullptr;
    CreativeCameraManager* manager = nullptr;
    engine::Button* playButton = nullptr;
    ScriptedTouches touches;
};

// The play holds the start pose for three seconds, then moves for the typed two, so it ends at 5
// s. The checks fall at 2.9 s, 3.9 s and 5.1 s after the press.
TEST_F(CreativeCameraTest, TheRecorderHoldsThreeSecondsThenMovesToTheEndPoseOnRealTime) {
    manager->EnableCreativeCamera(true);
    ASSERT_EQ(manager->CameraSettings.Ease, engine::Ease::InOutQuad);  // set when the settings tab starts
    // The number is a position in the list that EasingNames returns, where 0 is InOutQuad and 1 is
    // Linear.
    settings->OnEasingChosen(1);                                       // Linear, so halfway is half
    ASSERT_EQ(manager->CameraSettings.Ease, engine::Ease::Linear);
    Pose({0, 20, -30}, {40, 0, 0}, 50);
    recorder->SetPoint(true);
    Pose({10, 30, 0}, {60, 90, 0}, 30);
    recorder->SetPoint(false);
    Pose({99, 99, 99}, {0, 0, 0}, 70);  // wherever the camera is, the play starts at the start pose

    // The move runs on real time, so a slowed game does not slow it.
    engine::Time::SetTimeScale(0.5f);
    duration->SetText("2");
    ASSERT_TRUE(Play());
    // The camera jumps to the start pose on the press itself, before the hold begins.
    ExpectNear(cam->transform()->Position(), {0, 20, -30});
    EXPECT_FLOAT_EQ(cam->FieldOfView, 50);
    RunFor(2.9);
    ExpectNear(cam->transform()->Position(), {0, 20, -30});
    RunFor(1.0);  // about one of the move's two seconds
    // Some 0.9 s of the move have passed, a little under half. At 0.45 of the way z would be -16.5
    // and the field of view 41, which is why the tolerances are this wide.
    ExpectNear(cam->transform()->Position(), {5, 25, -15}, 1.5f);
    EXPECT_NEAR(cam->FieldOfView, 40, 2.0f);
    // This passes the end at 5 s, so the end pose must be reached closely and not just approached.
    RunFor(1.2);
    ExpectNear(cam->transform()->Position(), {10, 30, 0});
    EXPECT_NEAR(cam->FieldOfView, 30, 0.01f);
    // The angle between the rotations is compared because different Euler angles can describe the
    // same rotation.
    EXPECT_NEAR(Quaternion::Angle(cam->transform()->Rotation(), Quaternion::Euler({60, 90, 0})), 0, 0.1f);
    // Going back to a recorded pose puts the camera there at once.
    recorder->GoToPoint(true);
    ExpectNear(cam->transform()->Position(), {0, 20, -30});
    EXPECT_FLOAT_EQ(cam->FieldOfView, 50);
}

// With a duration of 1 s the screen is due back from 1 + 6 = 7 s on. The checks at 2.2 s and 6.7 s
// find it 600 below its place, and the one at 9.2 s finds it home again.
TEST_F(CreativeCameraTest, TheToolScreenLeavesThePictureDuringThePlayAndComesBack) {
    manager->EnableCreativeCamera(true);
    // Both points are recorded from the same pose. The play needs them set, but this test doesn't
    // look at the camera.
    recorder->SetPoint(true);
    recorder->SetPoint(false);
    duration->SetText("1");
    ASSERT_TRUE(Play());
    RunFor(2.2);
    EXPECT_NEAR(creativeRoot->AnchoredPosition().y, -600, 0.5f);
    RunFor(4.5);  // 6.7 s: the move is over, the screen waits for duration + 6 s
    EXPECT_NEAR(creativeRoot->AnchoredPosition().y, -600, 0.5f);
    RunFor(2.5);
    EXPECT_NEAR(creativeRoot->AnchoredPosition().y, 0, 0.5f);
}

TEST_F(CreativeCameraTest, PlayWithoutBothPointsOrADurationWarnsAndMovesNothing) {
    // The flags say which of the two points is recorded before Play is pressed, and text is what
    // the duration field holds.
    struct Case {
        const char* what;
        bool start, end;
        const char* text;
    };
    const Case cases[] = {
        {"no point", false, false, "2"},
        {"no end point", true, false, "2"},
        {"no start point", false, true, "2"},
        {"a duration of -1", true, true, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Recorded points stay with the recorder, so each case gets a freshly built fixture. The
        // test framework's own TearDown then pairs with the last SetUp made here.
        CreativeCameraTest::TearDown();
        CreativeCameraTest::SetUp();
        manager->EnableCreativeCamera(true);
        Pose({1, 2, 3}, {10, 0, 0}, 45);
        if (c.start) recorder->SetPoint(true);
        if (c.end) recorder->SetPoint(false);
        // The camera leaves the pose that was recorded, so a play that started in spite of the
        // warning would show as a jump back to (1, 2, 3).
        Pose({7, 8, 9}, {20, 0, 0}, 35);
        duration->SetText(c.text);
        // Opened just before the press and closed at the end of the case, so a warning from an
        // earlier case cannot satisfy the check.
        engine::ScopedLogCapture log;
        ASSERT_TRUE(Play());
        EXPECT_TRUE(log.Contains("Check if all points are set and that you set a duration", engine::LogLevel::Warning));
        // Longer than the three-second hold, so a move that began late would be noticed too.
        RunFor(4);
        ExpectNear(cam->transform()->Position(), {7, 8, 9});
        EXPECT_FLOAT_EQ(cam->FieldOfView, 35);
    }
}

TEST_F(CreativeCameraTest, ADurationThatIsNotAWholeNumberIsLoggedAndKeepsTheLastOne) {
    manager->EnableCreativeCamera(true);  // the tool screen shows its Play button
    duration->SetText("4");
    ASSERT_TRUE(Play());  // warns (no points) but takes the duration
    // An empty text, a fraction, plain letters and a number with a trailing letter. The last shows
    // that the whole text must be a number: 3s is not read as 3.
    for (const char* text : {"", "2.5", "abc", "3s"}) {
        SCOPED_TRACE(text);
        duration->SetText(text);
        engine::ScopedLogCapture log;
        // True means that the button could be pressed, not that the recorder accepted the
        // duration.
        ASSERT_TRUE(Play());
        EXPECT_TRUE(log.Contains("not a whole number", engine::LogLevel::Error));
        // The duration is still 4 after each bad text, so a failed read neither clears it nor
        // stores part of it.
        EXPECT_FLOAT_EQ(recorder->Duration(), 4);
    }
}

TEST_F(CreativeCameraTest, SettingAPointMarksItsLabelGreen) {
    auto* labelGo = engine::GameObject::Create("StartLabel");
    labelGo->AddComponent<engine::RectTransform>();
    auto* label = labelGo->AddComponent<engine::Text>();
    // SetUp leaves this label unset, so the other tests also cover recording a point without one.
    recorder->_startSetText = label;
    // The tool is still off here: recording a point does not depend on it being enabled.
    recorder->SetPoint(true);
    EXPECT_EQ(label->text(), "Set");
    EXPECT_EQ(label->Color, engine::Color::Green());
}

// The choice is passed on as a position in this list, so the order counts as much as the names.
// InOutQuad stands at 0 and not beside OutQuad, and position 27 is InOutBack.
TEST_F(CreativeCameraTest, TheEasingListPutsInOutQuadFirstAndLeavesNoneOut) {
    const std::vector<std::string> expected = {
        "InOutQuad", "Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",   "OutQuad",
        "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",    "InOutExpo",    "InCirc",   "OutCirc",
        "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",  "InOutBack",
        "InBounce",  "OutBounce",  "InOutBounce", "Flash",    "InFlash",      "OutFlash", "InOutFlash"};
    EXPECT_EQ(CreativeCameraSettings::EasingNames(), expected);
    settings->OnEasingChosen(27);
    EXPECT_EQ(manager->CameraSettings.Ease, engine::Ease::InOutBack);
    settings->OnEasingChosen(0);
    EXPECT_EQ(manager->CameraSettings.Ease, engine::Ease::InOutQuad);
}

// Both buttons of a pair are held at once, and forward, up and left are expected to win. The
// distances follow from sensitivity times time: 60 * 0.5 = 30 along z, then 30 * 0.5 = 15 upwards,
// from 10 to 25.
TEST_F(CreativeCameraTest, HeldButtonsFlyTheCameraAndTheFirstOfAPairWins) {
    manager->EnableCreativeCamera(true);
    settings->ForwardBackwardSensitivity.Value = 60;
    settings->UpDownSensitivity.Value = 30;
    Pose({0, 10, 0}, {0, 0, 0}, 50);  // looking level along +z
    stick->ForwardButtonDown(true);
    stick->BackwardButtonDown(true);
    RunFor(0.5, 0.05);
    ExpectNear(cam->transform()->Position(), {0, 10, 30}, 0.05f);  // forward only, scaled by time
    // Forward and backward are released before the next pair is tried, or the camera would go on
    // flying along z.
    stick->ForwardButtonDown(false);
    stick->BackwardButtonDown(false);
    stick->MoveUpButtonDown(true);
    stick->MoveDownButtonDown(true);
    RunFor(0.5, 0.05);
    ExpectNear(cam->transform()->Position(), {0, 25, 30}, 0.05f);
    stick->MoveUpButtonDown(false);
    stick->MoveDownButtonDown(false);

    // A level view turns about the point 5 units ahead of it.
    Pose({0, 10, 0}, {0, 0, 0}, 50);
    settings->YawSensitivity.Value = 90;
    stick->LeftYawButtonDown(true);
    stick->RightYawButtonDown(true);
    // One second at 90 degrees a second is a quarter turn. The pivot is (0, 10, 5), so the camera
    // ends near (-5, 10, 5), still 5 away from it and at the same height.
    RunFor(1.0, 0.05);
    const Vector3 p = cam->transform()->Position();
    EXPECT_NEAR((Vector3(p.x, 0, p.z) - Vector3(0, 0, 5)).Magnitude(), 5, 0.05f);
    EXPECT_NEAR(p.y, 10, 0.01f);
    EXPECT_NEAR(cam->transform()->Rotation().EulerAngles().y, 90, 0.5f);  // left wins: +90 about up
}

// Unlike the held buttons, the stick is not scaled by time. One tilted frame of 1/60 s and one of
// 0.25 s move the camera by one unit each, so x ends at 2.
TEST_F(CreativeCameraTest, TheStickMovesOneUnitAFrameWhateverTheFrameTimeAndNothingWhileOff) {
    auto* knobGo = engine::GameObject::Create("Knob");
    knobGo->transform()->SetParent(stick->transform(), false);
    knobGo->AddComponent<engine::RectTransform>();
    auto* knob = knobGo->AddComponent<Stick>();
    stick->_stick = knob;
    stick->_radius = 100;
    stick->Start();  // again, to pick up the knob
    // Pitching the camera about x leaves its sideways direction along world x, so a full tilt to
    // the right changes x alone.
    Pose({0, 10, 0}, {50, 0, 0}, 50);
    engine::PointerEventData press;
    // Presses, tilts, updates the script once by hand and lets go again. The release comes before
    // the next Step, so the stick counts for exactly one update and the frame that Step runs adds
    // nothing.
    auto tiltOnce = [&] {
        knob->OnPointerDown(press);
        // Follow takes a screen position, hence the knob's own place is added. An offset of 300
        // with a radius of 100 is cut to a value of 1.
        stick->Follow(engine::Vector2(300, 0) + Knob(knob));  // far past the radius along x: full tilt
        EXPECT_FLOAT_EQ(stick->Value().x, 1);
        EXPECT_FLOAT_EQ(stick->Value().y, 0);
        script->Update();
        knob->OnPointerUp(press);
    };

    // The stick still reports its full tilt while the tool is off; it is the script that leaves
    // the camera alone.
    tiltOnce();  // off: nothing at all happens
    ExpectNear(cam->transform()->Position(), {0, 10, 0});

    manager->EnableCreativeCamera(true);
    for (double dt : {1.0 / 60, 0.25}) {
        Step(1, dt);
        tiltOnce();
    }
    ExpectNear(cam->transform()->Position(), {2, 10, 0});
    // The value drops back to zero within a frame of the release.
    Step();
    EXPECT_EQ(stick->Value(), engine::Vector2::Zero());
}

// The component to reset is found by the type name in CameraSettings. The first round uses a name
// that matches nothing, the second the name of TestTweakable.
TEST_F(CreativeCameraTest, SwitchingOffResetsTheNamedCameraComponentAndAMissingOneIsNoFault) {
    manager->EnableCreativeCamera(true);
    EXPECT_TRUE(CreativeCameraManager::IsEnabled);
    EXPECT_TRUE(creativeRoot->gameObject()->activeSelf());
    manager->EnableCreativeCamera(false);  // the rig has no component of that name: nothing to reset
    EXPECT_FALSE(CreativeCameraManager::IsEnabled);
    EXPECT_FALSE(creativeRoot->gameObject()->activeSelf());

    // It goes on the script's own object, the rig, which is where the manager finds it.
    auto* tweakable = script->gameObject()->AddComponent<TestTweakable>();
    manager->CameraSettings.CameraType = engine::TypeRegistry::Of<TestTweakable>()->Name();
    manager->EnableCreativeCamera(true);
    // Switching on must not reset the camera; the reset belongs to switching off.
    EXPECT_EQ(tweakable->resets, 0);
    manager->EnableCreativeCamera(false);
    EXPECT_EQ(tweakable->resets, 1);
}


// The pointer pans and zooms the camera only where no interface element is under it.
class CreativeCameraPointerTest : public CreativeCameraTest {
protected:
    // Adds a panel on a canvas of its own, so it doesn't depend on the tool screen. It covers x
    // from 340 to 740 and y from 60 to 460. The gestures meant to move the camera start above it,
    // at y = 1000 or 1100.
    void SetUp() override {
        CreativeCameraTest::SetUp();
        auto* canvasGo = engine::GameObject::Create("Interface");
        canvasGo->AddComponent<engine::Canvas>();
        canvasGo->AddComponent<engine::GraphicRaycaster>();
        engine::RectTransform* panel = engine::RectTransform::Create("Panel", canvasGo->transform());
        panel->SetSizeDelta({400, 400});
        panel->SetAnchoredPosition({0, -700});  // low on the screen: its centre is (540, 260)
        panel->gameObject()->AddComponent<engine::Image>();
        // From 20 up and 20 back, a pitch of 45 degrees aims the middle of the view at the world
        // origin.
        Pose({0, 20, -20}, {45, 0, 0}, 50);
        manager->EnableCreativeCamera(true);
        Step();
    }
    // Finds where the ray through a pixel meets the plane y = 0, by solving origin.y + t *
    // direction.y = 0 for t. From a height of 20 with direction.y = -0.707, t is about 28.3. The
    // ray must point downwards, which holds for the pixels used here with the camera pitched down.
    Vector3 Ground(engine::Vector2 screen) const {
        const engine::Ray ray = cam->ScreenPointToRay(Vector3(screen.x, screen.y, 0));
        return ray.origin + ray.direction * (-ray.origin.y / ray.direction.y);
    }
};

TEST_F(CreativeCameraPointerTest, ADragKeepsTheGrabbedGroundPointUnderTheFinger) {
    const engine::Vector2 from{540, 1100}, to{700, 1300};
    const Vector3 grabbed = Ground(from);
    // The gesture is scheduled from the next frame on, as the current one has already run. The ten
    // frames stepped afterwards leave room for it to finish.
    touches.Source->Drag(engine::Time::FrameCount() + 1, from, to, 6);
    Step(10);
    // Ground(to) uses the camera as it stands after the drag, so this compares the point now under
    // the finger with the one first grabbed.
    ExpectNear(Ground(to), grabbed, 0.05f);
    EXPECT_GT((cam->transform()->Position() - Vector3(0, 20, -20)).Magnitude(), 1);
}

// What counts is where the finger goes down. The first drag starts in the middle of the panel and
// ends far above it, and still must not pan.
TEST_F(CreativeCameraPointerTest, ADragThatBeginsOverTheInterfaceAndAnyGestureWhileOffMoveNothing) {
    touches.Source->Drag(engine::Time::FrameCount() + 1, {540, 260}, {540, 1300}, 6);
    Step(10);
    ExpectNear(cam->transform()->Position(), {0, 20, -20});

    manager->EnableCreativeCamera(false);
    touches.Source->Drag(engine::Time::FrameCount() + 1, {540, 1100}, {700, 1300}, 6);
    // Placed well after the drag so that the two gestures do not overlap. The fingers spread from
    // 280 to 480 pixels apart, which would zoom if the tool were on.
    const int f = engine::Time::FrameCount() + 10;
    touches.Source->TouchDown(f, 0, {400, 1000}).TouchDown(f, 1, {680, 1000});
    touches.Source->TouchMove(f + 1, 0, {300, 1000}).TouchMove(f + 1, 1, {780, 1000});
    touches.Source->TouchUp(f + 2, 0, {300, 1000}).TouchUp(f + 2, 1, {780, 1000});
    Step(16);
    ExpectNear(cam->transform()->Position(), {0, 20, -20});
    EXPECT_FLOAT_EQ(cam->FieldOfView, 50);
}

// The fingers go from 80 to 120 pixels apart, and the field of view shrinks by those 40 pixels
// times the zoom speed. Both fingers move in the same frame, so no half-finished spread is seen in
// between.
TEST_F(CreativeCameraPointerTest, SpreadingTwoFingersNarrowsTheViewWithinItsBounds) {
    const int f = engine::Time::FrameCount() + 1;
    touches.Source->TouchDown(f, 0, {500, 1000}).TouchDown(f, 1, {580, 1000});
    touches.Source->TouchMove(f + 1, 0, {480, 1000}).TouchMove(f + 1, 1, {600, 1000});  // 40 px wider
    Step(3);
    EXPECT_NEAR(cam->FieldOfView, 50 - 40 * CreativeCameraScript::ZoomSpeedTouch, 0.01f);
    // The three frames stepped so far end at f + 2, so f + 3 is the next to run. The spread now
    // grows from 120 to 880 pixels, enough to reach the lower bound of 24, where the view stops
    // narrowing.
    touches.Source->TouchMove(f + 3, 0, {100, 1000}).TouchMove(f + 3, 1, {980, 1000});
    Step(2);
    EXPECT_FLOAT_EQ(cam->FieldOfView, 24);
}

}  // namespace
}  // namespace pf::test
