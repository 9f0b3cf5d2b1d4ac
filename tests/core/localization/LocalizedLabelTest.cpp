// Labels that show string-table texts.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"
#include "ui/localization/LocalizationExtentions.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/StaticLocalization.h"

namespace {

// Gives each test an empty label. The string table is made only on request, so that a label can
// also be tried before there is one.
class LocalizedLabelTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        label = engine::GameObject::Create("Label")->AddComponent<engine::Text>();
    }
    LocalizationManager* Table() {
        auto* table = engine::GameObject::Create("Loc")->AddComponent<LocalizationManager>();
        table->LoadLocalizationText(R"(<resources><string name="LvlX">Level {0}</string>
            <string name="Great">Great!</string><string name="Wheat">wheat</string>
            <string name="Sold">Sold {0} {1}</string></resources>)");
        return table;
    }
    engine::Text* label = nullptr;
};

TEST_F(LocalizedLabelTest, ALabelGetsTheTextOrTheFormattedText) {
    Table();
    // The key is stored as Great, so the lookup ignores case.
    LocalizationExtentions::SetLocText(label, "great");
    EXPECT_EQ(label->text(), "Great!");
    LocalizationExtentions::SetLocText(label, "LvlX", {"3"});
    EXPECT_EQ(label->text(), "Level 3");
    // Values are looked up as keys first.
    LocalizationExtentions::SetLocText(label, "Sold", {"12", "Wheat"});
    EXPECT_EQ(label->text(), "Sold 12 wheat");
    // A null label must be accepted; returning without a crash is the whole check.
    LocalizationExtentions::SetLocText(nullptr, "Great");
}

TEST_F(LocalizedLabelTest, BeforeTheTableIsThereALabelShowsItsKey) {
    // No table was made in this test, so the key itself is the fallback.
    LocalizationExtentions::SetLocText(label, "Great");
    EXPECT_EQ(label->text(), "Great");
}

TEST_F(LocalizedLabelTest, AStaticLabelSetsItselfWhenItStarts) {
    Table();
    auto* fixed = label->gameObject()->AddComponent<StaticLocalization>();
    fixed->Key = "GREAT";
    // Setting the key changes nothing yet; the component writes the text during the first step.
    EXPECT_EQ(label->text(), "");
    Step();
    EXPECT_EQ(label->text(), "Great!");
}

}  // namespace
