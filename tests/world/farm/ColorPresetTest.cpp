#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/ColorPickerScript.h"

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
        picker->Bindings = {{"Ground", ground, {"_Color", "_EdgeColor", "_FarColor"}}, {"Water", water, {"_Color"}},
                            {"Ground", water, {"_Color"}}};
    }
    ColorPickerScript* picker = nullptr;
    std::shared_ptr<engine::Material> ground;
    std::shared_ptr<engine::Material> water;
};

TEST_F(ColorPresetTest, EntriesApplyInOrderAndOnlyToKnownSlots) {
    picker->Apply(R"([{"Name":"Ground","ColorIndex":1,"Color":"#7FB24CFF"},
                      {"Name":"Water","ColorIndex":0,"Color":"#000000FF"},
                      {"Name":"Water","ColorIndex":0,"Color":"#3366CCFF"},
                      {"Name":"Ground","ColorIndex":3,"Color":"#FF0000FF"},
                      {"Name":"Ground","ColorIndex":-1,"Color":"#FF0000FF"},
                      {"Name":"Sky","ColorIndex":0,"Color":"#FF0000FF"}])");
    const engine::Color edge = ground->GetColor("_EdgeColor");
    EXPECT_NEAR(edge.r * 255, 127, 0.5);
    EXPECT_NEAR(edge.g * 255, 178, 0.5);
    EXPECT_NEAR(edge.b * 255, 76, 0.5);
    EXPECT_EQ(picker->GetColorByName("Water", 0), water->GetColor());
    EXPECT_NEAR(water->GetColor().b * 255, 204, 0.5);
    EXPECT_FALSE(ground->HasColor("_FarColor"));
    EXPECT_EQ(ground->GetColor(), engine::Color::White());  // the first binding of a name is the one
    EXPECT_EQ(picker->GetColorByName("Sky", 0), engine::Color::White());
    EXPECT_EQ(picker->GetColorByName("Ground", 5), engine::Color::White());
    // Twice gives the same.
    const engine::Color before = water->GetColor();
    picker->Apply(R"([{"Name":"Water","ColorIndex":0,"Color":"#3366CCFF"}])");
    EXPECT_EQ(water->GetColor(), before);
}

TEST_F(ColorPresetTest, TextThatIsNotJsonIsReportedAndChangesNothing) {
    engine::ScopedLogCapture log;
    picker->Apply("[{\"Name\": ");
    EXPECT_TRUE(log.Contains("Failed parsing json : ", engine::LogLevel::Warning));
    EXPECT_EQ(water->GetColor(), engine::Color::White());
}

TEST_F(ColorPresetTest, APresetNestedTooDeeplyIsRefusedWithoutParsing) {
    engine::ScopedLogCapture log;
    picker->Apply(std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_TRUE(log.Contains("nests too deeply", engine::LogLevel::Warning));
    EXPECT_EQ(water->GetColor(), engine::Color::White());
}

}  // namespace
}  // namespace pf::test
