// The debug page's options act on the game, the tutorial readout shows what it can find, and
// the colour console's slot buttons show their slot and pick it.
#include <gtest/gtest.h>

#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/FarmSave.h"
#include "core/GameController.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/support/farm/FarmTest.h"
#include "tests/support/farm/TinyWorld.h"
#include "tools/ColorChosers.h"
#include "tools/DebugOptions.h"
#include "tools/DebugTuto.h"
#include "tools/MapPrefabTool.h"
#include "world/CropData.h"
#include "ui/TutoManager.h"
#include "world/ColorPickerScript.h"
#ifdef PF_DEV_TOOLS
#include "engine/console/DebugPanel.h"
#endif

namespace pf::test {
namespace {

// Checks the developer tools by what they change: debug page options are set by name and text, the
// tutorial readout is read back from its labels, a colour slot button is checked against its
// console, and the map tool against its template lists. The page tests exist only in builds with
// PF_DEV_TOOLS. The option switches and the page are global and would outlive a test, so the
// tear-down resets them before the farm's own. Tests that need a running game start a tiny farm
// first; the others create just the objects they look at.
class DebugToolsTest : public FarmTest {
protected:
    void TearDown() override {
        DebugOptions::ResetSwitches();
#ifdef PF_DEV_TOOLS
        engine::DebugPanel::Clear();
#endif
        FarmTest::TearDown();
    }
    FarmScene& StartSmall() {
        TinyMap m;
        m.rows = {"SSS", "SSS"};
        return StartTiny(m);
    }
};

#ifdef PF_DEV_TOOLS
TEST_F(DebugToolsTest, ThePageListsItsOptionsInOrderWithTheirCategoriesAndLabels) {
    DebugOptions::AddDebugPage();
    const engine::DebugPage* page = engine::DebugPanel::FindPage("DebugOptions");
    ASSERT_TRUE(page);
    struct Row {
        const char* name;
        engine::DebugOptionKind kind;
        const char* category;
        const char* label;
    };
    using K = engine::DebugOptionKind;
    // The order matters: rows are compared with the page by index, so an option that is added,
    // removed or moved on the page needs the same change here.
    const Row rows[] = {
        {"CanShowRain", K::Bool, "UI设置", "是否可以出现降雨界面"},
        {"Camera_z", K::Slider, "摄像机", "设置摄像机距离1"},
        {"Coins", K::Int, "金币", "设置金币"},
        {"NoAds", K::Bool, "无广告", "无广告"},
        {"UnlockAllWorld", K::Button, "解锁所有地图", "解锁所有地图"},
        {"UnlockAllSection", K::Button, "解锁所有岛屿", "解锁所有岛屿"},
        {"UnlockNianShou", K::Button, "解锁年兽", "解锁年兽"},
        {"UseLocalTime_", K::Bool, "本地时间", "本地时间"},
    };
    // A wrong count has to end the test here, because the loop indexes the page by the length of
    // `rows` and would read past the end of a shorter page.
    ASSERT_EQ(page->Options().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const engine::DebugOption& o = page->Options()[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(o.Name, rows[i].name);
        EXPECT_EQ(o.Kind, rows[i].kind);
        EXPECT_EQ(o.Category, rows[i].category);
        EXPECT_EQ(o.Label, rows[i].label);
    }
    EXPECT_EQ(page->Find("Camera_z")->Min, 0);
    EXPECT_EQ(page->Find("Camera_z")->Max, 2);
}

TEST_F(DebugToolsTest, ThePagesOptionsSetTheCameraDepthTheBalanceTheSwitchesAndTheWorlds) {
    FarmScene& s = StartSmall();
    DebugOptions::AddDebugPage();
    engine::DebugPage* page = engine::DebugPanel::FindPage("DebugOptions");
    ASSERT_TRUE(page && s.game);
    engine::Camera* cam = engine::Camera::Main();
    // Uses the scene's camera if it has one. Otherwise the new one needs the MainCamera tag for
    // Main() to find it, and its x and y differ from zero so that a slider writing more than z
    // would show.
    if (!cam) {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetLocalPosition({1, 2, -28});
        cam = go->AddComponent<engine::Camera>();
    }
    ASSERT_EQ(engine::Camera::Main(), cam);
    const engine::Vector3 before = cam->transform()->LocalPosition();
    // Depth is the slider value times -20, so 2 gives -40 and 1 gives -20. Going from 2 back to 1
    // shows that the value sets the depth outright; adding to the last depth would give -60.
    for (auto [value, depth] : {std::pair{0.0f, 0.0f}, {2.0f, -40.0f}, {1.0f, -20.0f}}) {
        ASSERT_TRUE(page->SetFromText("Camera_z", std::to_string(value)));
        EXPECT_FLOAT_EQ(cam->transform()->LocalPosition().z, depth);
        EXPECT_FLOAT_EQ(cam->transform()->LocalPosition().x, before.x);
        EXPECT_FLOAT_EQ(cam->transform()->LocalPosition().y, before.y);
    }

    ASSERT_TRUE(page->SetFromText("Coins", "5"));
    // The amount is entered in thousands, so 5 makes a balance of 5000. The option itself reads 0
    // afterwards, not the balance.
    EXPECT_EQ(s.game->CurrencyAmount(), HugeNumber(5000));
    EXPECT_EQ(page->GetText("Coins"), "0");

    ASSERT_TRUE(page->SetFromText("NoAds", "true"));
    ASSERT_TRUE(page->SetFromText("CanShowRain", "false"));
    EXPECT_TRUE(DebugOptions::NoAds());
    EXPECT_FALSE(DebugOptions::CanShowRain());
    ASSERT_TRUE(page->SetFromText("UseLocalTime_", "true"));
    // The stored key has no trailing underscore, unlike the option's name.
    EXPECT_EQ(engine::Prefs::GetInt("UseLocalTime", 0), 1);
    DebugOptions::ResetSwitches();  // a new start
    EXPECT_FALSE(DebugOptions::NoAds());
    EXPECT_TRUE(DebugOptions::CanShowRain());
    // CanShowRain has just been reset to true, so equal texts mean that local time is on.
    EXPECT_EQ(page->GetText("UseLocalTime_"), page->GetText("CanShowRain"));  // still on: it is stored

    auto save = GameController::GameSave();
    ASSERT_TRUE(save);
    const size_t had = save->WorldSaves.size();
    ASSERT_LE(had, 1u);
    ASSERT_TRUE(page->Press("UnlockAllWorld"));
    EXPECT_EQ(save->WorldSaves.size(), 4u);
    // The first press fills the list up to four worlds. The second finds them there and must not
    // add them again.
    ASSERT_TRUE(page->Press("UnlockAllWorld"));
    EXPECT_EQ(save->WorldSaves.size(), 4u);
}
#endif

TEST_F(DebugToolsTest, TheTutorialReadoutShowsThePlayerTheArrowAndNullForAMissingTarget) {
    FarmScene& s = StartSmall();
    ASSERT_TRUE(s.player);
    auto* go = engine::GameObject::Create("DebugTuto");
    auto* readout = go->AddComponent<DebugTuto>();
    // The starting text tells a label that was left alone from one that was written.
    auto label = [](const char* name, const char* was) {
        auto* t = engine::GameObject::Create(name)->AddComponent<engine::Text>();
        t->SetText(was);
        return t;
    };
    engine::Text* pos = label("Pos", "");
    engine::Text* tuto = label("Tuto", "");
    engine::Text* arrow = label("Arrow", "kept");
    readout->PlayerPosText = pos;
    readout->TutoParcelText = tuto;
    readout->ArrowVisibleText = arrow;
    s.player->transform()->SetPosition({1.25f, 0, -3.04f});
    if (s.tutorial) s.tutorial->TutoTargetParcel = {};
    Step();
    // Coordinates are shown with one decimal. 1.25 is an exact tie and goes to the even digit,
    // 1.2, while -3.04 becomes -3.0.
    EXPECT_EQ(pos->text(), "Player Pos: (1.2, 0.0, -3.0)");
    if (s.tutorial) EXPECT_EQ(tuto->text(), "Tuto Parcel: NULL");
    ASSERT_TRUE(s.tutorial && s.tutorial->TutoArrow);
    EXPECT_EQ(arrow->text(), "Tuto Arrow Visible? False");
    // No arrow to read: its lines stay as they were, the others still refresh.
    s.tutorial->TutoArrow = {};
    arrow->SetText("kept");
    s.player->transform()->SetPosition({2, 0, 0});
    Step();
    EXPECT_EQ(arrow->text(), "kept");
    EXPECT_EQ(pos->text(), "Player Pos: (2.0, 0.0, 0.0)");
    // As a float, -0.05 lies slightly beyond the tie, so it rounds to -0.1 and not to -0.0.
    EXPECT_EQ(DebugTuto::Format({-0.05f, 10, 2.26f}), "(-0.1, 10.0, 2.3)");
}

TEST_F(DebugToolsTest, ASlotButtonShowsItsSlotAndItsColourAndPicksIt) {
    auto* consoleGo = engine::GameObject::Create("Colours");
    auto* console = consoleGo->AddComponent<ColorPickerScript>();
    auto mat = std::make_shared<engine::Material>("Ground");
    // The slot number is an index into these property names, so slot 2 is "_Far", the one painted
    // blue below.
    console->Bindings = {{"Ground", mat, {"_Color", "_Edge", "_Far"}}};
    mat->SetColor("_Far", engine::Color::Blue());
    auto* buttonGo = engine::GameObject::Create("Slot");
    auto* choser = buttonGo->AddComponent<ColorIndexChoser>();
    choser->BG = buttonGo->AddComponent<engine::Image>();
    choser->Text = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    // The button is not handed the console; Init has to find the binding by its name.
    choser->Init("Ground", 2);
    EXPECT_EQ(choser->Text->text(), "2");
    EXPECT_EQ(choser->BG->Color, engine::Color::Blue());
    choser->OnClick();
    EXPECT_EQ(console->CurrentColorIndex(), 2);
    // A slot the binding does not have shows white.
    choser->Init("Sky", 0);
    EXPECT_EQ(choser->BG->Color, engine::Color::White());
}

TEST_F(DebugToolsTest, TheMapToolFindsTheFirstTemplateBearingOrProducingACrop) {
    auto* tool = engine::GameObject::Create("MapPrefabTool")->AddComponent<MapPrefabTool>();
    tool->Tree = {{"World/Tree_Apple"}, {"World/Tree_Lemon"}, {"World/Tree_Lemon"}};
    tool->AnimalController = {{"World/Chicken"}, {"World/Cow"}};
    const engine::TemplateRef* lemon = tool->GetTreePrefabForCrop(Crop("Lemon").get());
    ASSERT_TRUE(lemon);
    // Addresses are compared because both lemon entries bear the same name. The result points into
    // the tool's own list.
    EXPECT_EQ(lemon, &tool->Tree[1]);
    const engine::TemplateRef* milk = tool->GetAnimalPrefabForCrop(Crop("Milk").get());
    ASSERT_TRUE(milk);
    // Animals are matched by what they produce, so Milk leads to the cow although the names share
    // nothing.
    EXPECT_EQ(milk->name, "World/Cow");
    // No match gives null: milk grows on no tree, no listed animal produces peaches, and a null
    // crop is accepted too.
    EXPECT_EQ(tool->GetTreePrefabForCrop(Crop("Milk").get()), nullptr);
    EXPECT_EQ(tool->GetAnimalPrefabForCrop(Crop("Peach").get()), nullptr);
    EXPECT_EQ(tool->GetTreePrefabForCrop(nullptr), nullptr);
}

}  // namespace
}  // namespace pf::test
