// The small device services: the swap button's red dot, remembered on the device, and the
// more-games button kept only on the oppo channels.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "monetisation/MoreGameBtn.h"
#include "monetisation/SwapRedDot.h"
#include "tests/monetisation/MonetisationTest.h"

namespace pf::test {
namespace {

using engine::Vector3;

// Opens the preferences on a file in the test's temporary directory, so that a test can close and
// reopen the same file to play a restart.
class DeviceServicesTest : public MonetisationTest {
protected:
    void SetUp() override {
        MonetisationTest::SetUp();
        engine::Prefs::Open((TempDir() / "prefs.json").string());
    }
    void TearDown() override {
        engine::Prefs::Close();
        MonetisationTest::TearDown();
    }
    SwapRedDot* Dot() {
        auto* go = engine::GameObject::Create("RedDot");
        // The pulse is judged against this 0.8: above it the dot is growing, exactly 0.8 means no
        // pulse ran.
        go->transform()->SetLocalScale(Vector3(0.8f, 0.8f, 0.8f));
        auto* dot = go->AddComponent<SwapRedDot>();
        Step();
        return dot;
    }
};

TEST_F(DeviceServicesTest, TheRedDotPulsesUntilPressedAndNeverShowsAgainOnThisDevice) {
    SwapRedDot* dot = Dot();
    EXPECT_TRUE(dot->gameObject()->activeSelf());
    // The dot is still growing after 0.25 s; at 0.75 s in all it must be smaller than it was here.
    RunFor(0.25);
    const float grown = dot->transform()->LocalScale().x;
    EXPECT_GT(grown, 0.8f);
    RunFor(0.5);
    EXPECT_LT(dot->transform()->LocalScale().x, grown) << "it shrinks back";
    dot->Hide();
    EXPECT_FALSE(dot->gameObject()->activeSelf());
    EXPECT_TRUE(SwapRedDot::HadClickSwap());

    // The preference was written at once: a new start reads it and hides the new dot.
    engine::Prefs::Close();
    engine::Prefs::Open((TempDir() / "prefs.json").string());
    EXPECT_EQ(engine::Prefs::GetInt("HadClickSwap"), 1);
    SwapRedDot* next = Dot();
    EXPECT_FALSE(next->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(next->transform()->LocalScale().x, 0.8f) << "no pulse";
}

TEST_F(DeviceServicesTest, TheMoreGamesButtonStaysOnlyOnOppoChannels) {
    struct Case {
        const char* channel;
        bool kept;
    };
    // "oppo2" shows that the channel need not equal "oppo" exactly; an empty channel counts as not
    // oppo.
    for (const Case c : {Case{"vivo", false}, Case{"", false}, Case{"oppo", true}, Case{"oppo2", true}}) {
        SimulatedVornSdk::Settings().channel = c.channel;
        // The calls are counted over the whole log, so it is emptied for each channel; otherwise
        // "oppo2" would also count the press made under "oppo".
        SimulatedVornSdk::ClearCalls();
        auto* go = engine::GameObject::Create("MoreGames");
        auto* button = go->AddComponent<engine::Button>();
        go->AddComponent<MoreGameBtn>();
        // The reference turns false once the object is destroyed, which the raw pointer cannot
        // tell. After a channel that drops the button, neither go nor button may be used, hence
        // the continue below.
        engine::Ref<engine::GameObject> ref(go);
        Step(2);
        ASSERT_EQ(static_cast<bool>(ref), c.kept) << c.channel;
        if (!c.kept) continue;
        button->Press();
        Step();
        EXPECT_EQ(SimulatedVornSdk::CallCount("openMoreGame"), 1) << c.channel;
        engine::Object::Destroy(go);
        Step();
    }
}

}  // namespace
}  // namespace pf::test
