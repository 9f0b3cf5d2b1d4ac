/*
 * Drives toggles, an input field and a dropdown with simulated taps, typing and key presses, and
 * checks their state, the events they raise and what they show. The fixture makes an event system
 * and a canvas before each test, and the controls are built on that canvas. Typed text is queued
 * and keys are scheduled for a coming frame, so neither shows until frames are stepped; a Tap can
 * be checked straight after the call. The steps within a test build on each other, since each
 * begins from the state the last one left. The clipboard test needs no input and calls its
 * functions directly.
 */
#include <gtest/gtest.h>

#include "engine/ui/Clipboard.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class ControlsTest : public pf::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        es = MakeEventSystem();
        canvas = MakeCanvas();
    }
    // The mark is a child of the background that carries the toggle, and is set as the toggle's
    // Graphic so that a test can see whether it is shown.
    Toggle* MakeToggle(const std::string& name, Vector2 pos, ToggleGroup* group) {
        Image* bg = Panel(name, canvas, pos, {80, 80});
        auto* t = bg->gameObject()->AddComponent<Toggle>();
        Image* mark = Panel("Checkmark", bg, {0, 0}, {40, 40}, Color::Green());
        t->Graphic = Ref<Graphic>(mark);
        t->Group = Ref<ToggleGroup>(group);
        return t;
    }
    EventSystem* es = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, TogglesInAGroupTurnEachOtherOff) {
    auto* group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", {-200, 0}, group);
    Toggle* b = MakeToggle("B", {0, 0}, group);
    Toggle* c = MakeToggle("C", {200, 0}, group);
    Step();
    // They start on; joining a group leaves only one on.
    int on = a->IsOn() + b->IsOn() + c->IsOn();
    EXPECT_EQ(on, 1);
    std::vector<std::string> heard;
    // Added only after the group has settled, so the changes at the start are not heard. The
    // toggle is captured by value because the loop variable moves on.
    for (Toggle* t : {a, b, c})
        t->OnValueChanged.AddListener([&heard, t](bool v) { heard.push_back(t->gameObject()->Name() + (v ? "+" : "-")); });
    Tap(ScreenCentre(b->rectTransform()));
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn());
    EXPECT_FALSE(c->IsOn());
    // The check mark follows.
    EXPECT_TRUE(b->Graphic->enabled());
    // Clicking the one that is on leaves it on (the group forbids none on).
    heard.clear();
    Tap(ScreenCentre(b->rectTransform()));
    EXPECT_TRUE(b->IsOn());
    EXPECT_TRUE(heard.empty());
    Tap(ScreenCentre(c->rectTransform()));
    // The order counts: the toggle being replaced reports off before the new one reports on.
    EXPECT_EQ(heard, (std::vector<std::string>{"B-", "C+"}));
    // The same tap on the toggle that is on now turns it off, as the group no longer insists on
    // one.
    group->AllowSwitchOff = true;
    Tap(ScreenCentre(c->rectTransform()));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, AnInputFieldTakesTypedTextWhileFocused) {
    Image* box = Panel("Field", canvas, {0, 0}, {400, 80});
    auto* field = box->gameObject()->AddComponent<InputField>();
    auto* label = Element("Text", box, {0, 0}, {380, 60})->gameObject()->AddComponent<Text>();
    // The label lies over the middle of the box, where the tap lands; it must not be hit in place
    // of the field.
    label->RaycastTarget = false;
    field->TextComponent = Ref<Text>(label);
    field->CharacterLimit = 6;
    field->ContentType = InputContentType::IntegerNumber;
    std::vector<std::string> ended;
    field->OnEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    EventSystem::QueueTextInput("12");
    Step();
    EXPECT_EQ(field->text(), "");  // not focused: the typing went nowhere
    Tap(ScreenCentre(box->rectTransform()));
    ASSERT_TRUE(field->IsFocused());
    // Without the a and the x this is -429007, seven characters. The minus is kept and counts
    // towards the limit of six, so the last 7 is dropped.
    EventSystem::QueueTextInput("-4a2x9007");
    Step(2);
    EXPECT_EQ(field->text(), "-42900");  // digits only, six at most
    Source->KeyPress(Time::FrameCount() + 1, KeyCode::Backspace);
    Step(2);
    EXPECT_EQ(field->text(), "-4290");
    Source->KeyPress(Time::FrameCount() + 1, KeyCode::Return);
    Step(2);
    EXPECT_FALSE(field->IsFocused());
    // Raised once for the whole edit, with the text as it stood at Return.
    EXPECT_EQ(ended, std::vector<std::string>{"-4290"});
    // Escape puts back the text the edit began with.
    field->ActivateInputField();
    // Focus was given by the call alone, without a tap, and the new digit goes after the text
    // already there.
    EventSystem::QueueTextInput("1");
    Step(2);
    EXPECT_EQ(field->text(), "-42901");
    Source->KeyPress(Time::FrameCount() + 1, KeyCode::Escape);
    Step(2);
    EXPECT_EQ(field->text(), "-4290");
    // A press elsewhere ends the edit too.
    field->ActivateInputField();
    // Near a corner of the screen, far from the box in the centre.
    Tap({5, 5});
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(ControlsTest, ADropdownOpensItsListAndAnOptionClickChoosesIt) {
    Image* box = Panel("Dropdown", canvas, {0, 0}, {300, 60});
    auto* dd = box->gameObject()->AddComponent<Dropdown>();
    auto* caption = Element("Label", box, {0, 0}, {280, 60})->gameObject()->AddComponent<Text>();
    caption->RaycastTarget = false;
    dd->CaptionText = Ref<Text>(caption);
    dd->AddOptions({"Sunny", "Rain", "Snow"});
    // No option has the index -1, so it shows that the listener was not called, which 0 could not.
    int heard = -1;
    dd->OnValueChanged.AddListener([&](int v) { heard = v; });
    // Adding the options is enough to show the first one; no frame has to pass.
    EXPECT_EQ(caption->text(), "Sunny");

    Tap(ScreenCentre(box->rectTransform()));
    ASSERT_TRUE(dd->IsExpanded());
    // The list's children stand in the order of the options, so child 2 is "Snow".
    Transform* item = dd->ListObject()->transform()->GetChild(2);
    Tap(ScreenCentre(item->gameObject()->GetComponent<RectTransform>()));
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->value(), 2);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(caption->text(), "Snow");
    // Open, then a click away closes it without a change.
    heard = -1;
    Tap(ScreenCentre(box->rectTransform()));
    ASSERT_TRUE(dd->IsExpanded());
    Tap({10, 1900});
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(heard, -1);
}

TEST_F(ControlsTest, TheClipboardKeepsWhatWasCopied) {
    // Characters outside ASCII next to plain ones: both must come back unchanged.
    Clipboard::SetText("粘贴 me");
    EXPECT_EQ(Clipboard::GetText(), "粘贴 me");
}

}  // namespace
