// The tests' press-by-input helper: it reaches a button only where a finger would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/UiInput.h"

namespace pf::test {
namespace {

// Every test starts with one visible 300 x 120 button named "Go" in the middle of the canvas, and
// an event system to deliver presses to it. The button's listener keeps the address of `clicks`,
// so a press that gets through shows in the fixture's own count.
class UiInputTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        MakeEventSystem();
        button = MakeButton("Go", canvas, {0, 0}, {300, 120}, &clicks);
        Step();
    }
    engine::Canvas* canvas = nullptr;
    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiInputTest, APressOnAVisibleButtonClicksItOnce) {
    EXPECT_TRUE(PressButton("Go"));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(PressButton(*button));
    EXPECT_EQ(clicks, 2);
    // The release is through: no finger is left down.
    EXPECT_EQ(engine::Input::TouchCount(), 0);
}

// One way to put the button out of reach: `arrange` spoils a fresh scene, and `why` makes sure the
// press failed for that reason and not for another.
struct Blocked {
    const char* name;
    std::function<void(engine::Canvas*, engine::Button&)> arrange;
    const char* why;  // a word the failure's message says
};

TEST_F(UiInputTest, APressFailsAndClicksNothingWhereAFingerCouldNotReachTheButton) {
    const Blocked cases[] = {
        {"hidden", [](engine::Canvas*, engine::Button& b) { b.gameObject()->SetActive(false); }, "inactive"},
        {"off the screen",
         [](engine::Canvas*, engine::Button& b) {
             // On the 1080 wide screen the centre moves from x 540 to 2540, so even the left edge,
             // at 2390, is outside.
             engine::RectTransform::Of(b.gameObject())->SetAnchoredPosition({2000, 0});
         },
         "off the"},
        {"covered",
         [](engine::Canvas* c, engine::Button&) { UiTest::Panel("Cover", c, {0, 0}, {600, 600}); }, "covers"},
        {"no raycast target",
         [](engine::Canvas*, engine::Button& b) { b.gameObject()->GetComponent<engine::Image>()->RaycastTarget = false; },
         "no raycast target"},
    };
    for (const Blocked& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own scene, so one arrangement can't leak into the next. `button`
        // still points at the one from SetUp; use `b` here.
        engine::SceneManager::Instance().Reset();
        clicks = 0;
        canvas = MakeCanvas();
        MakeEventSystem();
        engine::Button* b = MakeButton("Go", canvas, {0, 0}, {300, 120}, &clicks);
        c.arrange(canvas, *b);
        Step();
        const ::testing::AssertionResult r = PressButton(*b);
        EXPECT_FALSE(r);
        EXPECT_NE(std::string(r.message()).find(c.why), std::string::npos) << r.message();
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(UiInputTest, ANameNoActiveObjectCarriesFails) {
    EXPECT_FALSE(PressButton("Nothing"));
    // Unlike the name above, this one exists, and the message has to tell the two apart by saying
    // the object is inactive.
    button->gameObject()->SetActive(false);
    const ::testing::AssertionResult r = PressButton("Go");
    EXPECT_FALSE(r);
    EXPECT_NE(std::string(r.message()).find("inactive"), std::string::npos) << r.message();
}

TEST_F(UiInputTest, TheBackKeyIsDownForOneFrame) {
    int downs = 0;
    struct Counter : engine::UiBehaviour {
        int* downs = nullptr;
        // Counts frames and not presses: a key reported down for two frames would give 2.
        void Update() override {
            if (engine::Input::BackPressed()) ++*downs;
        }
    };
    engine::GameObject::Create("Counter")->AddComponent<Counter>()->downs = &downs;
    Step();
    PressBackKey();
    EXPECT_EQ(downs, 1);
    EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Escape));
}

}  // namespace
}  // namespace pf::test
