#include <gtest/gtest.h>

#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"
#include "ui/localization/CompositeFormat.h"
#include "ui/localization/LocalizationManager.h"

namespace {

const char* kTable = R"(<resources>
  <string name="Hello">Hello</string>
  <string name="Greeting">$hello, $NAME{Bob,}!</string>
  <string name="Name">dear {0}</string>
  <string name="Two">$Name{a long name} and $hello</string>
  <string name="Coin">coin</string>
  <string name="Sheep">sheep</string>
  <string name="Sheep_plural">$sheep flock</string>
  <string name="Score">You have {0} {1}</string>
  <string name="Loop">$Loop again</string>
  <string name="Lines">one\ntwo ?</string>
  <string name="time_ms">{0} {1}</string>
  <string name="time_dh">{0} {1}</string>
  <string name="short_time_sec">{0}s</string>
  <string name="short_time_day">{0}d</string>
  <string name="short_time_hour">{0}h</string>
</resources>)";

class LocalizationTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoot(TempDir().string());  // no shipped table in these tests
        loc = engine::GameObject::Create("Loc")->AddComponent<LocalizationManager>();
        loc->LoadLocalizationText(kTable);
    }
    void TearDown() override {
        engine::Resources::SetRoot(PF_DATA_DIR);
        EngineTest::TearDown();
    }
    LocalizationManager* loc = nullptr;
};

TEST_F(LocalizationTest, LookupIgnoresCaseAndMissingKeysShowThemselves) {
    EXPECT_EQ(loc->Localize("hElLo"), "Hello");
    EXPECT_EQ(loc->Localize(""), "");
    EXPECT_EQ(loc->Localize("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(LocalizationManager::Instance(), loc);
}

TEST_F(LocalizationTest, ReferencesExpandWithAndWithoutArguments) {
    EXPECT_EQ(loc->Localize("Greeting"), "Hello, dear Bob!");
    EXPECT_EQ(loc->Localize("Two"), "dear a long name and Hello");
}

TEST_F(LocalizationTest, PluralsAndFormat) {
    EXPECT_EQ(loc->LocalizePlural("sheep"), "$sheep flock");  // raw, not expanded
    EXPECT_EQ(loc->LocalizePlural("coin"), "coins");
    EXPECT_EQ(loc->Localize("coin", 1), "coin");
    EXPECT_EQ(loc->Localize("coin", 2), "coins");
    EXPECT_EQ(loc->Format("Score", {"12", "Coin"}), "You have 12 coin");
}

TEST_F(LocalizationTest, ACycleOrAMissingArgumentNeverRecursesForever) {
    std::string s = loc->Localize("Loop");
    EXPECT_NE(s.find("again"), std::string::npos);
    EXPECT_EQ(loc->Format("Score", {"3"}), "You have 3 {1}");
}

TEST_F(LocalizationTest, LineBreaksAndNoBreakSpaces) {
    EXPECT_EQ(loc->Localize("Lines"), "one\ntwo\xC2\xA0?");
}

TEST_F(LocalizationTest, Durations) {
    EXPECT_EQ(loc->LocalizeTime(0, true, false), "0s");
    EXPECT_EQ(loc->LocalizeTime(86400, true, false), "1d");
    EXPECT_EQ(loc->LocalizeTime(90000, true, false), "1d 1h");
}

TEST(CompositeFormat, PlaceholdersEscapesAndAlignment) {
    EXPECT_EQ(CompositeFormat("{0}-{1}", {"a", "b"}), "a-b");
    EXPECT_EQ(CompositeFormat("{{0}} {0}", {"x"}), "{0} x");
    EXPECT_EQ(CompositeFormat("[{0,3}][{0,-3}]", {"x"}), "[  x][x  ]");
    EXPECT_EQ(CompositeFormat("{2}", {"x"}), "{2}");
}

TEST(ShippedTable, LoadsWhateverTheFileNamesLetterCase) {
    engine::Resources::SetRoot(PF_DATA_DIR);
    engine::SceneManager::Install();
    engine::SceneManager::Instance().Reset();
    auto* loc = engine::GameObject::Create("Loc")->AddComponent<LocalizationManager>();
    EXPECT_GT(loc->EntryCount(), 50u);
    EXPECT_EQ(loc->Localize("free"), "免费");
    EXPECT_EQ(LocalizationManager::LocalizationFileName(SupportedLanguage::ChineseSimplified),
              "Loc/loc_chinesesimplified");
    engine::SceneManager::Instance().Reset();
}

}  // namespace
