/*
 * Loads interface templates from the project's data directory and checks that they build without
 * problems or warnings, respond to taps and come through serialization unchanged. SceneFile does
 * the loading, and a log capture opened before each checked load counts its warnings. One test
 * examines a single screen in detail, another goes through all the listed interface templates, and
 * the last compares a screen with a copy rebuilt from its own serialized form.
 */
#include <gtest/gtest.h>

#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class TemplateTest : public pf::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Resources::SetRoot(PF_DATA_DIR);
        // Templates kept from an earlier test are dropped, so each test loads its own afresh.
        SceneFile::ClearTemplateCache();
    }
};

TEST_F(TemplateTest, TheTestScreenLoadsFromItsTemplateAndItsButtonClicks) {
    ScopedLogCapture log;
    GameObject* screen = SceneFile::InstantiateTemplate("ui/TestScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    auto* notice = screen->transform()->Find("Panel/Notice")->gameObject()->GetComponent<Text>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), "广告未加载");
    EXPECT_EQ(notice->Alignment, TextAnchor::MiddleCenter);
    Transform* buttonT = screen->transform()->Find("Panel/Button");
    auto* button = buttonT->gameObject()->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    auto* rt = buttonT->gameObject()->GetComponent<RectTransform>();
    EXPECT_EQ(rt->SizeDelta(), Vector2(480, 140));
    EXPECT_EQ(rt->AnchorMin(), Vector2(0.5f, 0));

    MakeEventSystem();
    int clicks = 0;
    button->OnClick.AddListener([&] { ++clicks; });
    // Runs a frame before the tap, so that the screen is laid out when the button's centre is
    // read.
    Step();
    Tap(ScreenCentre(rt));
    EXPECT_EQ(clicks, 1);
    // A tap on the title (no raycast target) lands on the panel, not the button.
    Tap(ScreenCentre(screen->transform()->Find("Panel/Title")->gameObject()->GetComponent<RectTransform>()));
    EXPECT_EQ(clicks, 1);
}

TEST_F(TemplateTest, EveryInterfaceTemplateLoadsWithoutProblems) {
    auto all = Resources::List("templates/ui");
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(all.empty());
    for (const std::string& path : all) {
        SCOPED_TRACE(path);
        ScopedLogCapture log;
        // Drops the leading folder, leaving a name that starts with "ui/", the form used by the
        // other tests.
        GameObject* go = SceneFile::InstantiateTemplate(path.substr(std::string("templates/").size()));
        EXPECT_NE(go, nullptr);
        EXPECT_EQ(SceneFile::LastProblemCount(), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
}

TEST_F(TemplateTest, AnInterfaceTreeSurvivesTheSceneFormat) {
    GameObject* screen = SceneFile::InstantiateTemplate("ui/TestScreen");
    ASSERT_NE(screen, nullptr);
    Json node = SceneFile::Serialize(screen);
    GameObject* copy = SceneFile::Build(node, nullptr, "(copy)");
    ASSERT_NE(copy, nullptr);
    // Lays out the original and the copy in one pass, since neither has been through a frame and
    // world corners are about to be read.
    Canvas::ForceUpdateCanvases();
    auto corners = [](GameObject* root) {
        Vector3 c[4];
        root->transform()->Find("Panel/Button")->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
        return std::pair(c[0], c[2]);
    };
    // Compared exactly, with no tolerance: equal stored values go through the same arithmetic.
    EXPECT_EQ(corners(copy), corners(screen));
    EXPECT_EQ(copy->transform()->Find("Panel/Title")->gameObject()->GetComponent<Text>()->text(), "Parcel Farm");
}

}  // namespace
