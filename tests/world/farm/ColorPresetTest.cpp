/*
 * Checks how colour presets, JSON lists of binding name, slot index and colour, reach the
 * materials of a colour picker and come back out of them. The fixture gives the picker two
 * materials under three bindings, and the tests recolour through the picker and read the result
 * from the materials. Text goes straight into Apply, or through Save and Load as a file in the
 * persistent data folder, where malformed text and names that are not plain file names must change
 * nothing. The last tests work the same picker through its panel, where a binding has to be chosen
 * before a colour change takes effect.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/ColorPickerScript.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/loop/Application.h"
#include "engine/math/ColorUtility.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "tools/ColorChosers.h"

namespace pf::test {
namespace {

class ColorPresetTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine::GameObject* go = engine::GameObject::Create("Presets");
        picker = go->AddComponent<ColorPickerScript>();
        ground = std::make_shared<engine::Material>("Ground");
        water = std::make_shared<engine::Material>("Water");
        // Ground has slots 0 to 2 and Water only slot 0. The third binding repeats the name Ground
        // on the water material, so a lookup that went past the first match would show up as a
        // change to water.
        picker->Bindings = {{"Ground", ground, {"_Color", "_EdgeColor", "_FarColor"}}, {"Water", water, {"_Color"}},
                            {"Ground", water, {"_Color"}}};
    }
    // The game object owns the picker, so this is a plain pointer. The materials are shared with
    // the bindings, which lets a test read a recolour directly from them.
    ColorPickerScript* picker = nullptr;
    std::shared_ptr<engine::Material> ground;
    std::shared_ptr<engine::Material> water;
};

TEST_F(ColorPresetTest, EntriesApplyInOrderAndOnlyToKnownSlots) {
    // Water is named twice, so the blue must win over the black before it. Indices 3 and -1 fall
    // on either side of Ground's range of 0 to 2, and Sky has no binding; those three entries must
    // be dropped without stopping the rest.
    picker->Apply(R"([{"Name":"Ground","ColorIndex":1,"Color":"#7FB24CFF"},
                      {"Name":"Water","ColorIndex":0,"Color":"#000000FF"},
                      {"Name":"Water","ColorIndex":0,"Color":"#3366CCFF"},
                      {"Name":"Ground","ColorIndex":3,"Color":"#FF0000FF"},
                      {"Name":"Ground","ColorIndex":-1,"Color":"#FF0000FF"},
                      {"Name":"Sky","ColorIndex":0,"Color":"#FF0000FF"}])");
    const engine::Color edge = ground->GetColor("_EdgeColor");
    // 7F, B2 and 4C in hex are 127, 178 and 76. Channels are stored from 0 to 1, so they are
    // scaled back up and compared to within half a step.
    EXPECT_NEAR(edge.r * 255, 127, 0.5);
    EXPECT_NEAR(edge.g * 255, 178, 0.5);
    EXPECT_NEAR(edge.b * 255, 76, 0.5);
    EXPECT_EQ(picker->GetColorByName("Water", 0), water->GetColor());
    EXPECT_NEAR(water->GetColor().b * 255, 204, 0.5);
    // No entry names slot 2, and applying a preset must not create colours for slots it leaves
    // out.
    EXPECT_FALSE(ground->HasColor("_FarColor"));
    EXPECT_EQ(ground->GetColor(), engine::Color::White());  // the first binding of a name is the one
    // Reading an unknown name or a slot out of range answers white instead of failing.
    EXPECT_EQ(picker->GetColorByName("Sky", 0), engine::Color::White());
    EXPECT_EQ(picker->GetColorByName("Ground", 5), engine::Color::White());
    // Twice gives the same.
    const engine::Color before = water->GetColor();
    picker->Apply(R"([{"Name":"Water","ColorIndex":0,"Color":"#3366CCFF"}])");
    EXPECT_EQ(water->GetColor(), before);
}

TEST_F(ColorPresetTest, TextThatIsNotJsonIsReportedAndChangesNothing) {
    engine::ScopedLogCapture log;
    // The text breaks off inside the first entry, so no complete entry can be taken from it.
    picker->Apply("[{\"Name\": ");
    EXPECT_TRUE(log.Contains("Failed parsing json : ", engine::LogLevel::Warning));
    EXPECT_EQ(water->GetColor(), engine::Color::White());
}

TEST_F(ColorPresetTest, APresetNestedTooDeeplyIsRefusedWithoutParsing) {
    engine::ScopedLogCapture log;
    // The brackets balance, so depth is the ground for refusal here, not broken syntax. A parser
    // that recurses once per level could run out of stack on 100000 of them.
    picker->Apply(std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_TRUE(log.Contains("nests too deeply", engine::LogLevel::Warning));
    EXPECT_EQ(water->GetColor(), engine::Color::White());
}

TEST_F(ColorPresetTest, APresetFileWithAPlainNameRoundTripsEverySlotInTheDataFolder) {
    picker->Apply(R"([{"Name":"Ground","ColorIndex":1,"Color":"#7FB24CFF"},{"Name":"Water","ColorIndex":0,"Color":"#3366CCFF"}])");
    // Saving writes the current colours of the bindings, not the text that was applied, so the
    // file ends up with five entries although the preset had two.
    ASSERT_TRUE(picker->Save("Spring.json"));
    const std::filesystem::path file = std::filesystem::path(engine::Application::PersistentDataPath()) / "Spring.json";
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One entry per slot of every binding in order, the slots the preset did not name included
    // (the third slot's property was never set on the material); a name used twice reads as its
    // first binding.
    EXPECT_EQ(text, R"([{"Name":"Ground","ColorIndex":0,"Color":"#FFFFFFFF"},)"
                    R"({"Name":"Ground","ColorIndex":1,"Color":"#7FB24CFF"},)"
                    R"({"Name":"Ground","ColorIndex":2,"Color":"#00000000"},)"
                    R"({"Name":"Water","ColorIndex":0,"Color":"#3366CCFF"},)"
                    R"({"Name":"Ground","ColorIndex":0,"Color":"#FFFFFFFF"}])");

    // Both colours are turned black first, so the values checked below can only have come from the
    // file.
    picker->Apply(R"([{"Name":"Ground","ColorIndex":1,"Color":"#000000FF"},{"Name":"Water","ColorIndex":0,"Color":"#000000FF"}])");
    ASSERT_TRUE(picker->Load("Spring.json"));
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGBA(ground->GetColor("_EdgeColor")), "7FB24CFF");
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGBA(water->GetColor()), "3366CCFF");
    // A preset not saved yet loads as nothing.
    EXPECT_TRUE(picker->Load("Autumn.json"));
    // A missing file counts as success and leaves the colours as they were, unlike a refused name,
    // for which Load returns false.
    EXPECT_EQ(engine::ColorUtility::ToHtmlStringRGBA(water->GetColor()), "3366CCFF");
}

TEST_F(ColorPresetTest, APresetNameThatLeavesTheDataFolderIsRefusedForSavingAndLoading) {
    // A file outside the data folder that a bad name could reach.
    const std::filesystem::path outside = std::filesystem::path(engine::Application::PersistentDataPath()).parent_path() / "victim.json";
    { std::ofstream(outside) << R"([{"Name":"Water","ColorIndex":0,"Color":"#FF0000FF"}])"; }
    // The names cover a step up with either slash, a subfolder, an absolute path, the parent
    // folder itself, an empty name, a drive prefix and a line break. There is no platform switch,
    // so the backslash and drive forms must be refused everywhere.
    for (const std::string name : {std::string("../victim.json"), std::string("sub/x.json"), std::string("..\\victim.json"),
                                   outside.string(), std::string(".."), std::string(""), std::string("C:victim.json"),
                                   std::string("a\nb.json")}) {
        SCOPED_TRACE(name);
        // A new capture for each name keeps the warning of one from satisfying the check of the
        // next.
        engine::ScopedLogCapture log;
        EXPECT_FALSE(picker->Load(name));
        EXPECT_FALSE(picker->Save(name));
        EXPECT_TRUE(log.Contains("is not a plain file name", engine::LogLevel::Warning));
        EXPECT_EQ(water->GetColor(), engine::Color::White());
    }
    std::ifstream in(outside);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A save that got through would have written an entry for every slot, so the single red entry
    // shows the file was left alone.
    EXPECT_EQ(text, R"([{"Name":"Water","ColorIndex":0,"Color":"#FF0000FF"}])");  // not overwritten
    // The file lies outside the data folder, so the test removes it itself.
    std::filesystem::remove(outside);
}

TEST_F(ColorPresetTest, ThePanelsButtonsSaveAndLoadTheFileItsPresetListNames) {
    auto* captionGo = engine::GameObject::Create("Caption");
    auto* caption = captionGo->AddComponent<engine::Text>();
    auto* dropdownGo = engine::GameObject::Create("Presets");
    auto* dropdown = dropdownGo->AddComponent<engine::Dropdown>();
    // The buttons take the preset name from this caption and add the extension: the caption Winter
    // is saved as Winter.json.
    dropdown->CaptionText = caption;
    picker->PresetsDropdown = dropdown;
    caption->SetText("Winter");
    picker->SetColorByName("Water", 0, engine::Color(0, 0, 1, 1));
    picker->OnSaveClicked();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(engine::Application::PersistentDataPath()) / "Winter.json"));
    // Moves the colour away from the saved blue, so that only a real load can bring it back.
    picker->SetColorByName("Water", 0, engine::Color::White());
    picker->OnLoadClicked();
    EXPECT_EQ(water->GetColor(), engine::Color(0, 0, 1, 1));
    // A caption naming a path is refused like a typed one.
    caption->SetText("../Winter");
    engine::ScopedLogCapture log;
    picker->OnSaveClicked();
    EXPECT_TRUE(log.Contains("is not a plain file name", engine::LogLevel::Warning));
}

TEST_F(ColorPresetTest, OpeningThePanelTwiceLeavesOneChooserPerBindingAndRecolouringSlotZeroUpdatesIt) {
    auto* bar = engine::GameObject::Create("LeftBar");
    auto* slots = engine::GameObject::Create("Slots");
    auto* root = engine::GameObject::Create("Panel");
    // Starts hidden, so finding it active later shows that opening the panel did it.
    root->SetActive(false);
    picker->LeftBarRoot = bar->transform();
    picker->ColorIndexChosersRoot = slots->transform();
    picker->UAColorPickerRoot = root;
    picker->BindingChoserPrefab = {"Interface/BindingChoser"};
    picker->ColorIndexChoserPrefabs = {"Interface/ColorIndexChoser"};
    picker->OpenUAConsole();
    // A step follows each opening so that choosers whose removal is put off to the end of the
    // frame are gone before the children are counted.
    Step();
    picker->OpenUAConsole();
    Step();
    EXPECT_TRUE(root->activeSelf());
    // One for each binding, the two that share a name included. Choosers left over from the first
    // opening would make it 6.
    EXPECT_EQ(bar->transform()->childCount(), 3);
    ASSERT_EQ(picker->BindingChosers().size(), 3u);

    // Nothing is recoloured before a binding is picked.
    picker->UAChangeColor(engine::Color::Red());
    EXPECT_EQ(ground->GetColor(), engine::Color::White());

    picker->SetCurrentColorBinding("Ground");
    Step();
    // The name picks the first Ground binding, which has three slots; the later one has a single
    // slot.
    ASSERT_EQ(picker->ColorIndexChosers().size(), 3u);
    EXPECT_EQ(slots->transform()->childCount(), 3);
    ColorIndexChoser* second = picker->ColorIndexChosers()[2].Get();
    ASSERT_TRUE(second && second->Text);
    // Slots are labelled by their index from zero, so the last of the three reads 2.
    EXPECT_EQ(second->Text->text(), "2");
    second->OnClick();
    EXPECT_EQ(picker->CurrentColorIndex(), 2);

    // The click left slot 2 current. A binding's own chooser shows slot 0, so that slot must be
    // current for the change to reach both choosers checked below.
    picker->SetCurrentColorIndex(0);
    picker->UAChangeColor(engine::Color::Red());
    EXPECT_EQ(ground->GetColor(), engine::Color::Red());
    BindingChoser* groundChoser = picker->BindingChosers()[0].Get();
    ASSERT_TRUE(groundChoser && groundChoser->BG);
    EXPECT_EQ(groundChoser->BG->Color, engine::Color::Red());
    EXPECT_EQ(picker->ColorIndexChosers()[0]->BG->Color, engine::Color::Red());

    picker->OnCloseClicked();
    EXPECT_FALSE(root->activeSelf());
}

}  // namespace
}  // namespace pf::test
