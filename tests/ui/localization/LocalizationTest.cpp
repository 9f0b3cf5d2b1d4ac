/*
 * Checks how string table entries become the text on screen. A lookup finds an entry whatever its
 * letter case, expands its $ references, with arguments in braces where given, and CompositeFormat
 * fills the numbered placeholders. Most tests run on a small table loaded from memory; the
 * ShippedTable tests at the end load the real one from the data folder. Text that would grow past
 * a bound is shown as written and a warning is logged.
 */
#include <gtest/gtest.h>

#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"
#include "ui/localization/CompositeFormat.h"
#include "ui/localization/LocalizationManager.h"

namespace {

// In a raw string the \n of Lines stays a backslash and a letter, as in a table file; turning it
// into a line break is the manager's work.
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
        // The manager loads its table as soon as it is added, so the root must point at the empty
        // folder before that.
        engine::Resources::SetRoot(TempDir().string());  // no shipped table in these tests
        loc = engine::GameObject::Create("Loc")->AddComponent<LocalizationManager>();
        loc->LoadLocalizationText(kTable);
    }
    void TearDown() override {
        // The resource root is shared by all tests in the process, so it goes back to the real
        // data.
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
    // $hello finds Hello despite its case, and $NAME{Bob,} fills the {0} of Name with Bob; the
    // empty argument after the comma has no placeholder to go to.
    EXPECT_EQ(loc->Localize("Greeting"), "Hello, dear Bob!");
    EXPECT_EQ(loc->Localize("Two"), "dear a long name and Hello");
}

TEST_F(LocalizationTest, PluralsAndFormat) {
    EXPECT_EQ(loc->LocalizePlural("sheep"), "$sheep flock");  // raw, not expanded
    // Coin has no _plural entry, so an s is added to its text.
    EXPECT_EQ(loc->LocalizePlural("coin"), "coins");
    EXPECT_EQ(loc->Localize("coin", 1), "coin");
    EXPECT_EQ(loc->Localize("coin", 2), "coins");
    // Arguments are looked up too: Coin is a key and becomes coin, while 12 is none and stays as
    // it is.
    EXPECT_EQ(loc->Format("Score", {"12", "Coin"}), "You have 12 coin");
}

TEST_F(LocalizationTest, ACycleOrAMissingArgumentNeverRecursesForever) {
    std::string s = loc->Localize("Loop");
    EXPECT_NE(s.find("again"), std::string::npos);
    EXPECT_EQ(loc->Format("Score", {"3"}), "You have 3 {1}");
}

// A table made to explode: entries of references to themselves grow exponentially (three per
// entry build hundreds of megabytes, four never finish), and an alignment of two billion
// allocates gigabytes. Each lookup stays bounded and shows its entry as written.
TEST_F(LocalizationTest, AnExplodingEntryIsShownAsWrittenWithAWarning) {
    loc->LoadLocalizationText(R"(<resources>
      <string name="Three">$three$three$three</string>
      <string name="Four">x$Four$Four$Four$Four</string>
      <string name="Fan">$Wide$Wide$Wide$Wide</string>
      <string name="Wide">$Block$Block$Block$Block$Block$Block$Block$Block</string>
      <string name="Block">)" + std::string(4000, 'b') + R"(</string>
      <string name="Aligned">[{0,2000000000}]</string>
      <string name="HugeAlign">[{0,99999999999999999999}]</string>
      <string name="UsesAligned">$Aligned{x} end</string>
      <string name="Fine">[{0,5}]</string>
    </resources>)");
    const std::vector<std::pair<std::string, std::string>> exploding = {
        {"Three", "$three$three$three"},
        {"Four", "x$Four$Four$Four$Four"},
        {"Fan", "$Wide$Wide$Wide$Wide"},  // 128 KB of text from few references
        {"UsesAligned", "$Aligned{x} end"},
    };
    for (const auto& [key, written] : exploding) {
        SCOPED_TRACE(key);
        engine::ScopedLogCapture log;
        EXPECT_EQ(loc->Localize(key), written);
        EXPECT_TRUE(log.Contains("String table: '" + key + "' expands past", engine::LogLevel::Warning));
    }
    // The second width has twenty digits and does not fit even a 64-bit integer, so reading the
    // number must cope with overflow as well as with a width that is merely huge.
    for (const char* key : {"Aligned", "HugeAlign"}) {
        engine::ScopedLogCapture log;
        EXPECT_EQ(loc->Format(key, {"x"}), loc->Localize(key));
        EXPECT_TRUE(log.Contains("formats to more than", engine::LogLevel::Warning)) << key;
    }
    EXPECT_EQ(loc->Format("Fine", {"x"}), "[    x]");
    EXPECT_EQ(loc->Localize("Wide").size(), 8u * 4000u);  // large, within the bound, expands
}

TEST_F(LocalizationTest, LineBreaksAndNoBreakSpaces) {
    // The bytes C2 A0 are a no-break space in UTF-8. It replaces the space before the question
    // mark, so the mark cannot wrap onto a line of its own.
    EXPECT_EQ(loc->Localize("Lines"), "one\ntwo\xC2\xA0?");
}

TEST_F(LocalizationTest, Durations) {
    EXPECT_EQ(loc->LocalizeTime(0, true, false), "0s");
    EXPECT_EQ(loc->LocalizeTime(86400, true, false), "1d");
    // 90000 seconds are 86400 + 3600, one day and one hour, joined by the time_dh entry. A whole
    // day leaves the zero hours out.
    EXPECT_EQ(loc->LocalizeTime(90000, true, false), "1d 1h");
}

TEST(CompositeFormat, PlaceholdersEscapesAndAlignment) {
    EXPECT_EQ(CompositeFormat("{0}-{1}", {"a", "b"}), "a-b");
    EXPECT_EQ(CompositeFormat("{{0}} {0}", {"x"}), "{0} x");
    // A positive width pads on the left and a negative one on the right.
    EXPECT_EQ(CompositeFormat("[{0,3}][{0,-3}]", {"x"}), "[  x][x  ]");
    EXPECT_EQ(CompositeFormat("{2}", {"x"}), "{2}");
    bool tooLong = false;
    // When the result would pass the limit, here 100 characters, the format comes back untouched
    // and the flag is raised.
    EXPECT_EQ(CompositeFormat("{0,-2000000000}", {"x"}, 100, &tooLong), "{0,-2000000000}");
    EXPECT_TRUE(tooLong);
    tooLong = false;
    // Each abc fits within 5, but the two together make 6: the limit counts the whole result.
    EXPECT_EQ(CompositeFormat("{0}{0}", {"abc"}, 5, &tooLong), "{0}{0}");
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(CompositeFormat("{0,+3}", {"x"}), "  x");
}

TEST(ShippedTable, LoadsWhateverTheFileNamesLetterCase) {
    engine::Resources::SetRoot(PF_DATA_DIR);
    // These tests have no fixture, so they install and reset the scene manager themselves, before
    // and after.
    engine::SceneManager::Install();
    engine::SceneManager::Instance().Reset();
    auto* loc = engine::GameObject::Create("Loc")->AddComponent<LocalizationManager>();
    EXPECT_GT(loc->EntryCount(), 50u);
    EXPECT_EQ(loc->Localize("free"), "免费");
    EXPECT_EQ(LocalizationManager::LocalizationFileName(SupportedLanguage::ChineseSimplified),
              "Loc/loc_chinesesimplified");
    engine::SceneManager::Instance().Reset();
}

// The fishing duel is won by tapping (and flicking) to keep the line taut; the game draws no
// zone to aim at, so its prompt must not ask for one.
TEST(ShippedTable, TheFishingPromptAsksForTheTapsTheDuelReads) {
    engine::Resources::SetRoot(PF_DATA_DIR);
    engine::SceneManager::Install();
    engine::SceneManager::Instance().Reset();
    auto* loc = engine::GameObject::Create("Loc")->AddComponent<LocalizationManager>();
    const std::string prompt = loc->Localize("MiniGameFishMsg");
    // The prompt must contain the word for tapping, and the loop below rejects the words for green
    // and for area.
    EXPECT_NE(prompt.find("点击"), std::string::npos) << prompt;
    for (const char* word : {"绿", "区域"}) EXPECT_EQ(prompt.find(word), std::string::npos) << prompt;
    engine::SceneManager::Instance().Reset();
}

}  // namespace
