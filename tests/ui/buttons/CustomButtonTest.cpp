// The game's button: what counts as a click, clickability, recolouring, the save after a
// listened click, the shared click feedback and the press feedback.
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/MeshEffects.h"
#include "tests/support/EngineTest.h"
#include "tests/ui/buttons/ButtonTestSupport.h"
#include "ui/CustomButton.h"
#include "ui/InteractionButton.h"
#include "ui/UIRaycaster.h"
#include "ui/UIUtility.h"
#include "ui/UiTypes.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using namespace pf::test;

namespace {

// Counts the virtual steps the base calls.
class ProbeButton : public CustomButton {
public:
    int Downs = 0;
    int Refreshes = 0;
    void OnButtonDown() override { ++Downs; }
    // The call must go on to the base, which does the recolouring the tests read back. Counting
    // alone would leave the colours untouched.
    void Refresh() override {
        ++Refreshes;
        CustomButton::Refresh();
    }
};

class CustomButtonTest : public WithButtons<EngineTest> {
protected:
    // The types are registered after the base set-up, so that the scene-data test can build a
    // CustomButton from its type name.
    void SetUp() override {
        WithButtons<EngineTest>::SetUp();
        ::RegisterUiTypes();
    }

    // A button at the canvas centre with a label, one listed image and a shadow, set up before
    // it wakes as scene data would be.
    ProbeButton* MakeButton(bool clickable = true) {
        // Without the batch each component would wake as it is added, and the button would do so
        // before its label, image and colours were assigned.
        auto& scenes = engine::SceneManager::Instance();
        scenes.BeginBatch();
        engine::Image* background = Panel("Button", Canvas, {0, 0});
        Shadow = background->gameObject()->AddComponent<engine::Shadow>();
        auto* label = engine::RectTransform::Create("Label", background->transform())
                          ->gameObject()
                          ->AddComponent<engine::Text>();
        // The label and the icon lie on top of the background. As raycast targets they could take
        // a press meant for the button.
        label->RaycastTarget = false;
        Icon = Panel("Icon", background->transform(), {100, 0}, {40, 40});
        Icon->RaycastTarget = false;
        auto* button = background->gameObject()->AddComponent<ProbeButton>();
        button->LabelText = label;
        button->ButtonImage = background;
        button->imagesToDeActivate = {engine::Ref<engine::Image>(Icon)};
        // All six colours differ, so each colour check also tells which field was applied.
        button->ActiveColor = Color(0, 1, 0, 1);
        button->UnactiveColor = Color(0.3f, 0.3f, 0.3f, 1);
        button->ButtonTextActiveColor = Color(1, 1, 1, 1);
        button->ButtonTextInactiveColor = Color(0.6f, 0.6f, 0.6f, 1);
        button->ActiveBevelColor = Color(0, 0.5f, 0, 1);
        button->UnactiveBevelColor = Color(0.1f, 0.1f, 0.1f, 1);
        // Done before the batch closes, so the button wakes already unclickable instead of being
        // switched off later.
        if (!clickable) button->SetIsClickable(false);
        scenes.EndBatch();
        Step();
        return button;
    }

    // Both pointers belong to the button made last. Another MakeButton overwrites them, and they
    // must not be used once that button is destroyed.
    engine::Shadow* Shadow = nullptr;
    engine::Image* Icon = nullptr;
};

// One press and release with the counts expected from it. The offsets are added to ScreenCentre's
// result, so they are in screen units, not canvas units.
struct PointerCase {
    const char* name;
    Vector2 press;    // from the button's centre
    Vector2 release;
    int clicks;
    int downs;
};

// One rule for every button of the game: a click is the release, over the button, of a press
// that began on it; a finger sliding off before it lifts takes the press back.
const PointerCase kPointerCases[] = {
    {"press and release on it", {0, 0}, {0, 0}, 1, 1},
    {"press on it, release away", {0, 0}, {0, 600}, 0, 1},
    {"press away, release on it", {0, 600}, {0, 0}, 0, 0},
    {"press and release away", {0, 600}, {0, 600}, 0, 0},
};

TEST_F(CustomButtonTest, AClickIsTheReleaseOverTheButtonOfAPressBegunOnIt) {
    ProbeButton* button = MakeButton();
    int clicks = 0;
    // A null owner ties the listener to no object, unlike the popup's listener in a later test.
    button->OnButtonClicked.Subscribe(nullptr, [&] { ++clicks; });
    const Vector2 centre = ScreenCentre(button);
    for (const auto& c : kPointerCases) {
        clicks = 0;
        button->Downs = 0;
        // The two counts tell the misses apart: sliding off gives one down and no click, while a
        // press begun elsewhere gives neither.
        PressAndRelease(centre + c.press, centre + c.release);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(button->Downs, c.downs) << c.name;
    }
}

TEST_F(CustomButtonTest, TheOtherButtonsOfTheGameClickByTheSameRule) {
    auto& scenes = engine::SceneManager::Instance();
    // The buttons are 300 wide and centred at -300 and 300, so they cover -450 to -150 and 150 to
    // 450 and a press on one cannot reach the other.
    scenes.BeginBatch();
    // The engine's plain button (the bike button, the tap-to-skip button).
    auto* plain = Panel("Plain", Canvas, {-300, 0})->gameObject()->AddComponent<engine::Button>();
    // The tool bar's button: its click runs its action, after the click feedback.
    engine::Image* toolImage = Panel("Tool", Canvas, {300, 0});
    auto* tool = toolImage->gameObject()->AddComponent<InteractionButton>();
    scenes.EndBatch();
    Step();
    int plainClicks = 0;
    plain->OnClick.AddListener([&] { ++plainClicks; });
    for (const auto& c : kPointerCases) {
        plainClicks = 0;
        PressAndRelease(ScreenCentre(plain) + c.press, ScreenCentre(plain) + c.release);
        EXPECT_EQ(plainClicks, c.clicks) << "plain button: " << c.name;
        // The tool button's clicks are not counted directly. The ripple from its click feedback
        // stands in for them, so a press without a click must leave the count at 0.
        Ripples = 0;
        PressAndRelease(ScreenCentre(tool) + c.press, ScreenCentre(tool) + c.release);
        EXPECT_EQ(Ripples, c.clicks) << "tool button: " << c.name;
    }
}

// Each way of being unclickable must block a tap completely, and making the same button clickable
// must let the next tap through. Both directions are tried on one button, so a tap that simply
// missed it would fail the second half.
TEST_F(CustomButtonTest, ANonClickableButtonGetsNoPresses) {
    struct Case {
        const char* name;
        bool fromSceneData;  // unclickable before it woke
        bool refreshColors;
    };
    for (const Case& c : {Case{"set after waking", false, true}, Case{"set after waking, no recolouring", false, false},
                          Case{"set by scene data", true, true}}) {
        ProbeButton* button = MakeButton(!c.fromSceneData);
        button->RefreshColors = c.refreshColors;
        int clicks = 0;
        button->OnButtonClicked.Subscribe(nullptr, [&] { ++clicks; });
        // For the button from scene data this changes nothing, since it woke unclickable; its
        // trigger has to be off already.
        button->SetIsClickable(false);
        Tap(ScreenCentre(button));
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_EQ(button->Downs, 0) << c.name;
        // Presses are held back by switching the event trigger off, which must happen even when
        // recolouring is turned off.
        EXPECT_FALSE(button->Trigger()->enabled()) << c.name;

        button->SetIsClickable(true);
        Tap(ScreenCentre(button));
        // The counters were not reset, so exactly 1 also shows that the blocked tap was not
        // delivered late.
        EXPECT_EQ(clicks, 1) << c.name;
        EXPECT_EQ(button->Downs, 1) << c.name;
        engine::Object::Destroy(button->gameObject());
        // Destruction needs a frame to take effect. The next round's button goes to the same place
        // and must not share it with the old one.
        Step();
    }
}

TEST_F(CustomButtonTest, AButtonLoadsFromSceneData) {
    // References are written as names relative to the button: "Label" and "Icon" are its children
    // and "." is its own object. The file's colours differ from those in MakeButton.
    const auto node = engine::Json::parse(R"({
      "name": "Close",
      "components": [
        {"type": "Engine.RectTransform", "SizeDelta": [300, 120]},
        {"type": "Engine.Image"},
        {"type": "Engine.Shadow"},
        {"type": "CustomButton", "LabelText": "Label", "imagesToDeActivate": ["Icon"], "ButtonImage": ".",
         "IsClickable": false, "RefreshColors": true, "ActiveColor": "#00FF00FF", "UnactiveColor": "#404040FF",
         "ButtonTextActiveColor": "#FFFFFFFF", "ButtonTextInactiveColor": "#808080FF",
         "ActiveBevelColor": "#008000FF", "UnactiveBevelColor": "#101010FF"}
      ],
      "children": [
        {"name": "Label", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]},
        {"name": "Icon", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"}]}
      ]
    })");
    // The capture starts before the build, so warnings raised while the fields are being read are
    // counted.
    engine::ScopedLogCapture log;
    engine::GameObject* go = engine::SceneFile::Build(node, Canvas, "close.json");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(engine::SceneFile::LastProblemCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    auto* button = go->GetComponent<CustomButton>();
    ASSERT_NE(button, nullptr);
    auto* label = go->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>();
    auto* icon = go->transform()->Find("Icon")->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(button->LabelText.Get(), label);
    ASSERT_EQ(button->imagesToDeActivate.size(), 1u);
    EXPECT_EQ(button->imagesToDeActivate[0].Get(), icon);
    EXPECT_EQ(button->ButtonImage.Get(), go->GetComponent<engine::Image>());
    // Unclickable in the file: no press reaches it before it first redraws.
    EXPECT_FALSE(button->IsClickable());
    EXPECT_FALSE(button->Trigger()->enabled());
    // This is the first change of state, so it triggers the redraw that applies the file's active
    // colours checked below.
    button->SetIsClickable(true);
    EXPECT_EQ(go->GetComponent<engine::Image>()->Color, Color(0, 1, 0, 1));
    EXPECT_EQ(label->Color, Color(1, 1, 1, 1));
    EXPECT_EQ(icon->Color, Color(1, 1, 1, 1));
    // The file's green is hex 80, which is 128 of 255 or about 0.502, so comparing with 0.5 would
    // fail.
    EXPECT_EQ(go->GetComponent<engine::Shadow>()->EffectColor, Color(0, 128 / 255.0f, 0, 1));
    button->Init("Close");
    EXPECT_EQ(label->text(), "Close");
}

TEST_F(CustomButtonTest, IsClickableRecoloursOnlyWhenItChanges) {
    ProbeButton* button = MakeButton();
    engine::Text* label = button->LabelText.Get();
    // The button is already clickable, so this is no change. A count of 0 also shows that waking
    // and the first frame caused no redraw.
    button->SetIsClickable(true);
    EXPECT_EQ(button->Refreshes, 0);

    button->SetIsClickable(false);
    EXPECT_EQ(button->Refreshes, 1);
    EXPECT_EQ(button->ButtonImage->Color, button->UnactiveColor);
    EXPECT_EQ(label->Color, button->ButtonTextInactiveColor);
    // Images in the list follow the text's colours, not the background's.
    EXPECT_EQ(Icon->Color, button->ButtonTextInactiveColor);
    EXPECT_EQ(Shadow->EffectColor, button->UnactiveBevelColor);
    // Setting the same value again must leave the count at 1.
    button->SetIsClickable(false);
    EXPECT_EQ(button->Refreshes, 1);

    button->SetIsClickable(true);
    EXPECT_EQ(button->Refreshes, 2);
    EXPECT_EQ(button->ButtonImage->Color, button->ActiveColor);
    EXPECT_EQ(label->Color, button->ButtonTextActiveColor);
    EXPECT_EQ(Icon->Color, button->ButtonTextActiveColor);
    EXPECT_EQ(Shadow->EffectColor, button->ActiveBevelColor);

    // Without recolouring the colours stay as they are.
    button->RefreshColors = false;
    button->SetIsClickable(false);
    EXPECT_EQ(button->ButtonImage->Color, button->ActiveColor);
    EXPECT_EQ(Shadow->EffectColor, button->ActiveBevelColor);
}

TEST_F(CustomButtonTest, ReleaseSavesOnceAfterItsListenersAndAlwaysGivesFeedback) {
    std::vector<std::string> order;
    // The listener and the game manager write to the same list, so it records which of them ran
    // first.
    AddGameManager()->Order = &order;
    FarmSoundManager* sound = AddClickSound();
    for (bool listened : {true, false}) {
        // The button sound, the order and the ripples are cleared each round, so the expected
        // single sound and ripple belong to this tap.
        Backend->ClearPlayed();
        order.clear();
        Ripples = 0;
        ProbeButton* button = MakeButton();
        if (listened) button->OnButtonClicked.Subscribe(nullptr, [&] { order.push_back("click"); });
        Tap(ScreenCentre(button));
        // The save has to follow the listeners, or it would miss what they changed. A click nobody
        // listens to has nothing to store and leaves the list empty.
        const std::vector<std::string> expected =
            listened ? std::vector<std::string>{"click", "save"} : std::vector<std::string>{};
        EXPECT_EQ(order, expected) << "listened " << listened;
        EXPECT_EQ(Clicks(), 1) << "listened " << listened;
        EXPECT_FLOAT_EQ(sound->Source("Click")->volume, 0.5f);
        EXPECT_FLOAT_EQ(sound->Source("Click")->pitch, 1.0f);
        EXPECT_EQ(Ripples, 1) << "listened " << listened;
        // The release's feedback does not squash the button.
        EXPECT_EQ(button->ButtonImage->transform()->LocalScale(), Vector3::One());
        engine::Object::Destroy(button->gameObject());
        Step();
    }
}

TEST_F(CustomButtonTest, AListenerDestroyedWithItsObjectNoLongerCausesASave) {
    CountingGameManager* game = AddGameManager();
    ProbeButton* button = MakeButton();
    engine::GameObject* popup = engine::GameObject::Create("Popup");
    int clicks = 0;
    // The popup owns this subscription, so destroying it takes the listener away. The button is
    // then back to having no listeners, and a tap neither counts nor saves.
    button->OnButtonClicked.Subscribe(popup, [&] { ++clicks; });
    engine::Object::Destroy(popup);
    Step();
    Tap(ScreenCentre(button));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(game->Saves, 0);
}

TEST_F(CustomButtonTest, FeedbackWithoutSoundManagerControllerOrRippleStillWorks) {
    // Destroyed at once, not at the end of a frame, so that the controller is already gone when
    // the feedback calls below run. This test adds no sound manager either.
    engine::Object::DestroyImmediate(Ui->gameObject());
    engine::Transform* t = Panel("Button", Canvas, {0, 0})->transform();
    UIUtility::OnButtonClicked(t, true);
    // A bump is asked for with no transform to squash; only the rest of the feedback could apply.
    UIUtility::OnButtonClicked(nullptr, true);
    UIUtility::OnPopupShow();
    RunFor(0.3);
    EXPECT_EQ(t->LocalScale(), Vector3::One());
}

TEST_F(CustomButtonTest, BumpSquashesByAFifthOfTheCurrentScaleAndSpringsBack) {
    engine::Transform* t = Panel("Button", Canvas, {0, 0})->transform();
    t->SetLocalScale({2, 2, 2});
    // The smallest and largest x scale over the next `seconds`.
    auto range = [&](double seconds) {
        // Starts from the current scale, so the scale before the first step counts towards both
        // ends. With frames of a sixtieth of a second, 0.25 seconds is about 15 steps.
        std::pair<float, float> r{t->LocalScale().x, t->LocalScale().x};
        for (double s = 0; s < seconds; s += 1.0 / 60.0) {
            Step();
            r.first = std::min(r.first, t->LocalScale().x);
            r.second = std::max(r.second, t->LocalScale().x);
        }
        return r;
    };
    // A tween already running on the transform is finished first.
    engine::TransformTweens::Scale(t, 3.0f, 10.0f);
    UIUtility::OnButtonClicked(t, true);
    // The ten-second tween jumps to its end value, so the resting scale is 3 from here on, not the
    // 2 it began with.
    EXPECT_EQ(t->LocalScale(), Vector3(3, 3, 3));
    // A fifth of 3 is 0.6, so the lowest point is 2.4. The tolerance allows for no frame landing
    // exactly on it.
    auto [low, high] = range(0.25);
    // The whole punch once, and no swing past the resting scale.
    EXPECT_NEAR(low, 2.4f, 0.02f);
    EXPECT_FLOAT_EQ(high, 3.0f);
    EXPECT_EQ(t->LocalScale(), Vector3(3, 3, 3));

    // A second press mid-squash starts again from the resting scale, not a squashed one.
    UIUtility::OnButtonClicked(t, true);
    // Short enough to stop in the middle of the squash, with the scale still below 3.
    RunFor(0.08);
    UIUtility::OnButtonClicked(t, true);
    std::tie(low, high) = range(0.25);
    // Had the second press taken a squashed scale of, say, 2.5 as its rest, it would have dipped
    // to 2.0 and settled at 2.5.
    EXPECT_NEAR(low, 2.4f, 0.02f);
    EXPECT_FLOAT_EQ(high, 3.0f);
    EXPECT_EQ(t->LocalScale(), Vector3(3, 3, 3));

    // The squash dies with the object.
    UIUtility::OnButtonClicked(t, true);
    engine::Object::Destroy(t->gameObject());
    // Nothing is checked afterwards. The test passes if these frames run without the squash
    // touching the destroyed transform.
    RunFor(0.3);
}

// `target` is looked up by name in the test's own table, so it must match an entry there;
// otherwise the target stays null and ScreenCentre would dereference it.
struct PressFeedbackCase {
    const char* name;
    const char* target;  // what lies under the press
    int ripplesAtPress;
};

TEST_F(CustomButtonTest, UIRaycasterGivesFeedbackOnceAtThePressOverAButtonOrTrigger) {
    auto* presses = engine::GameObject::Create("UIRaycaster")->AddComponent<UIRaycaster>();
    presses->Raycaster = Raycaster;
    ProbeButton* custom = MakeButton();
    // The three targets are 120 high and stand at 400, 0 and -400, so they cannot overlap.
    custom->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 400});
    auto* standard = Panel("Standard", Canvas, {0, 0})->gameObject()->AddComponent<engine::Button>();
    engine::Image* plain = Panel("Plain", Canvas, {0, -400});
    // A button under another one still gives one feedback.
    Panel("Overlap", standard->transform(), {0, 0}, {100, 100})->gameObject()->AddComponent<engine::EventTrigger>();
    Step();
    const std::pair<const char*, engine::Component*> targets[] = {
        {"custom", custom}, {"standard", standard}, {"plain", plain}};
    const PressFeedbackCase cases[] = {{"a game button", "custom", 1},
                                       {"a standard button under a trigger", "standard", 1},
                                       {"a plain image", "plain", 0}};
    for (const auto& c : cases) {
        engine::Component* target = nullptr;
        for (const auto& [name, component] : targets)
            if (std::string(name) == c.target) target = component;
        Ripples = 0;
        // Touches are scripted by frame number, so the press is set for the coming frame.
        const int f = engine::Time::FrameCount() + 1;
        Source->TouchDown(f, 0, ScreenCentre(target));
        // The second frame has the finger still down, which shows that holding it gives no further
        // ripple.
        Step(2);
        EXPECT_EQ(Ripples, c.ripplesAtPress) << c.name;
        // The finger lifts only after the check, because the game button gives feedback at its
        // release as well and would spoil the count.
        Source->TouchUp(engine::Time::FrameCount() + 1, 0, ScreenCentre(target));
        Step(2);
    }
    // The game button gives feedback again at its release.
    Ripples = 0;
    Tap(ScreenCentre(custom));
    // One ripple comes from the raycaster at the press and one from the button's own click.
    EXPECT_EQ(Ripples, 2);
}

}  // namespace
