// The save file's text: keys, defaults, number and date texts, and what reading tolerates.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/FarmSave.h"
#include "core/GenericGameSave.h"
#include "core/JSONUtils.h"
#include "engine/json/File.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "tests/core/support/LateGameSave.h"
#include "tests/support/EngineTest.h"

using engine::DateTime;
using Root = GenericGameSave<FarmSave>;

namespace {

// Each test pushes save text through the JSONUtils readers, the records or JSONUtils::ToJson and
// compares what comes out, so the text form and the record defaults are fixed together. Parse is
// the tolerant reader, which fills gaps with new values. ParseSave also refuses a file whose root
// or game record is not whole. Warnings are counted through a log capture, which has to exist
// before the read it watches. A change to a key, its place or its default shows up here first.
class SaveFormatTest : public pf::test::EngineTest {
protected:
    // The offset is set after the base set-up, so it holds whatever that does to the clock. With
    // it, 12:00 UTC is written as 20:00 local time with +08:00 on any machine.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::SetLocalOffset(std::chrono::hours(8));
    }

    // Names come back in the order the object iterates them. The order checks rely on engine::Json
    // keeping the order of the text, since the expected lists are not alphabetical.
    static std::vector<std::string> Keys(const engine::Json& object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
        return keys;
    }
    // Goes past JSONUtils, so a test sees the written keys and values themselves and not what the
    // record reader makes of them.
    static engine::Json Parsed(const std::string& text) { return engine::Json::parse(text); }
    // A failed read is recorded with its error and still returns null, because a fatal assertion
    // cannot be used in a function that returns a value. Callers therefore need ASSERT_TRUE before
    // they use the result.
    static std::shared_ptr<Root> Read(const std::string& text) {
        std::string error;
        auto root = JSONUtils::Parse<Root>(text, error);
        EXPECT_TRUE(root) << error;
        return root;
    }
};

TEST_F(SaveFormatTest, ANewRootHasEveryKeyInOrderWithItsNewValue) {
    Root root;
    // World record 0 has to exist, as its keys are checked at the end of this test.
    root.GameSave->GetWorldSave(0, true);
    const engine::Json j = Parsed(JSONUtils::ToJson(root));

    EXPECT_EQ(Keys(j), (std::vector<std::string>{"LastReviewTime", "LastPushAskTime", "InstallTime",
                                                 "InstalledInternetTime", "LastReviewedVersion", "ShowAds",
                                                 "ABTestPanel", "joinedABTestPanel", "SoundActive", "MusicActive",
                                                 "RVState", "RVStatesTriggeres", "IVnoRV", "Buckets",
                                                 "RewardedAdSeen", "dolEstLTV", "GameSave"}));
    // A version that was never set is written as null; its key is not left out.
    EXPECT_EQ(j["LastReviewedVersion"], nullptr);
    EXPECT_EQ(j["ABTestPanel"], "NotSet");
    EXPECT_EQ(j["RVStatesTriggeres"], engine::Json::parse("[0]"));

    const engine::Json& farm = j["GameSave"];
    const std::vector<std::string> farmKeys = Keys(farm);
    // Fatal, because the lines below index into the list. With 58 keys the last index is 57, so
    // farmKeys[56] is the one just before IsEarlyGame.
    ASSERT_EQ(farmKeys.size(), 58u);
    EXPECT_EQ(farmKeys.front(), "LastFishingDT");
    EXPECT_EQ(farmKeys[8], "HCBalance");
    EXPECT_EQ(farmKeys[56], "BridgeRVTracked");
    EXPECT_EQ(farmKeys.back(), "IsEarlyGame");
    EXPECT_EQ(farm["HCBalance"], 30);
    EXPECT_EQ(farm["LastTutoStep"], -1);
    EXPECT_EQ(farm["Pet3"], "n/a");
    EXPECT_EQ(farm["AnimalLootMultiplier"], 1);
    // This value is worked out by a method when the save is written. It is in the text but is not
    // taken back from it.
    EXPECT_EQ(farm["IsEarlyGame"], true);

    const engine::Json& world = farm["WorldSaves"][0];
    EXPECT_EQ(Keys(world), (std::vector<std::string>{"Balance", "Crops", "Trees", "Animals", "Fields", "Barns",
                                                     "UnlockedParcels", "ParcelWallets", "FishermanUnlock",
                                                     "LastSavedTime", "LastExitTime", "LandBalance"}));
    EXPECT_EQ(world["LastSavedTime"], world["LastExitTime"]);
}

TEST_F(SaveFormatTest, NumbersAndDatesAreWrittenInTheSavesForm) {
    Root root;
    auto world = root.GameSave->GetWorldSave(0, true);
    world->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(3, -2));
    // 1.1f widened to a double is about 1.10000002384, so the text shows whether the writer treats
    // the member as a float.
    root.GameSave->PlayTime = 1.1f;
    const std::string text = JSONUtils::ToJson(root);

    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.front(), '{');
    // The comma in the sought text pins the end of the number. A widened 0.1f would go on as
    // 0.100000001 and not match.
    EXPECT_NE(text.find("\"PbNextRatioTracking\":0.1,"), std::string::npos);  // a 32-bit float as such
    EXPECT_NE(text.find("\"PlayTime\":1.1,"), std::string::npos);
    // A whole value in a floating-point member keeps its ".0", while the exponent and the parcel
    // positions below are written as plain integers.
    EXPECT_NE(text.find("\"dolEstLTV\":0.0,"), std::string::npos);
    EXPECT_NE(text.find("\"Balance\":{\"m\":7.0,\"e\":0}"), std::string::npos);
    EXPECT_NE(text.find("\"UnlockedParcels\":[{\"x\":3,\"y\":-2}]"), std::string::npos);
    EXPECT_NE(text.find("\"LandBalance\":1"), std::string::npos);
    // The three dates show the three endings: Z for UTC, the offset for local time, and nothing
    // for a date with no kind. The first two are the same moment, 12:00 UTC and 20:00 at +08:00.
    EXPECT_NE(text.find("\"InstallTime\":\"2026-03-01T12:00:00Z\""), std::string::npos);
    EXPECT_NE(text.find("\"LastSavedTime\":\"2026-03-01T20:00:00+08:00\""), std::string::npos);
    EXPECT_NE(text.find("\"LastReviewTime\":\"0001-01-01T00:00:00\""), std::string::npos);
}

TEST_F(SaveFormatTest, MissingKeysKeepTheNewValues) {
    // Only one key is given, so the other members show that reading starts from a newly made
    // record and overwrites just what the text holds.
    auto root = Read(R"({"GameSave":{"HCBalance":12}})");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GameSave->HCBalance, 12);
    EXPECT_EQ(root->GameSave->AnimalLootMultiplier, 1);
    EXPECT_EQ(root->GameSave->Pet3, "n/a");
    EXPECT_TRUE(root->GameSave->SeePets);
    EXPECT_EQ(root->ABTestPanel, "NotSet");
    EXPECT_EQ(root->RVStatesTriggeres, std::vector<int>{0});
}

TEST_F(SaveFormatTest, UnknownAndDerivedKeysAreNotReadAndUnknownOnesNotWritten) {
    auto root = Read(R"({"FutureKey":{"a":[1,2]},"GameSave":{"IsEarlyGame":false,"Zebra":1,
        "WorldSaves":[{"LandBalance":99,"UnlockedParcels":[{"x":1,"y":1}]}]}})");
    ASSERT_TRUE(root);
    // The text says false, but the answer is worked out from the record: one world, one parcel and
    // the starting 30 diamonds are still early game.
    EXPECT_TRUE(root->GameSave->IsEarlyGame());
    // One unlocked parcel gives 1, and the 99 in the text has no effect.
    EXPECT_EQ(root->GameSave->WorldSaves[0]->LandBalance(), 1);
    const std::string written = JSONUtils::ToJson(*root);
    EXPECT_EQ(written.find("FutureKey"), std::string::npos);
    EXPECT_EQ(written.find("Zebra"), std::string::npos);
    EXPECT_NE(written.find("\"LandBalance\":1"), std::string::npos);
}

TEST_F(SaveFormatTest, ASaveReadsBackAndWritesOutUnchanged) {
    const std::string first = JSONUtils::ToJson(*pf::test::MakeLateGameSave());
    auto read = Read(first);
    ASSERT_TRUE(read);
    // Comparing texts covers each written key at once, but a member the writer left out would be
    // missing from both. The direct checks below cover that for a few values.
    EXPECT_EQ(JSONUtils::ToJson(*read), first);
    EXPECT_EQ(read->GameSave->WorldSaves.size(), 7u);
    EXPECT_EQ(read->GameSave->WorldSaves[6]->Balance, HugeNumber(123.456, 23));
    // Exact equality is meant: the short decimal text has to give back the very same 32-bit float.
    EXPECT_EQ(read->GameSave->PbNextRatioTracking, 0.7f);
    EXPECT_EQ(read->Buckets[3]->RVPlacement.Get("gift_zozi"), 3);
}

TEST_F(SaveFormatTest, AFixtureFileReadsAndWritesOutByteForByte) {
    auto text = engine::ReadTextFile(std::string(PF_FIXTURES_DIR) + "/saves/valid/save.json");
    ASSERT_TRUE(text);
    // The writer puts no line break at the end, but a text file may have one, so trailing breaks
    // are cut before the comparison.
    std::string file = *text;
    while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) file.pop_back();
    auto root = Read(file);
    ASSERT_TRUE(root);
    // This holds only while the fixture has each key in the writer's order and number form. A new
    // or moved member changes the output, and the fixture has to change with it.
    EXPECT_EQ(JSONUtils::ToJson(*root), file);
}

// Within valid JSON nothing fails the read: the member keeps its value with a warning.
TEST_F(SaveFormatTest, BadValuesInsideValidJsonKeepTheirDefaults) {
    engine::ScopedLogCapture log;
    auto root = Read(R"({"ShowAds":"yes","RVState":3000000000,"ABTestPanel":7,"InstallTime":"yesterday",
        "Buckets":{"a":1},"GameSave":{"HCBalance":"many","PlayTime":12,"PiggyBankBalance":40.0,
        "LastTutoStep":2.5,"UnlockedSkins":[1,"A",null,"B"],"GIPlacementTriggered":{"box_zozi":2,"x":"y"},
        "WorldSaves":[null,{"Balance":"lots","Barns":[{"ID":"Barn","WorkersUpgradesIndexes":[4],
        "SkinIDs":["Cow",null],"UpgradeIsAd":[true,true,true,true]}]}]}})");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->ShowAds);
    // 3000000000 is above the largest int, 2147483647. It is neither wrapped nor cut to the limit;
    // the member stays at 0.
    EXPECT_EQ(root->RVState, 0);
    EXPECT_EQ(root->ABTestPanel, "NotSet");
    // A new root takes the current time, and the test clock stands still unless advanced, so the
    // two are equal.
    EXPECT_EQ(root->InstallTime, DateTime::UtcNow());
    EXPECT_TRUE(root->Buckets.empty());
    const FarmSave& farm = *root->GameSave;
    EXPECT_EQ(farm.HCBalance, 30);
    // An integer is accepted for a float member, and a float without a fraction, such as 40.0, for
    // an int member. 2.5 is not rounded for LastTutoStep, which stays at -1.
    EXPECT_EQ(farm.PlayTime, 12.0f);
    EXPECT_EQ(farm.PiggyBankBalance, 40);
    EXPECT_EQ(farm.LastTutoStep, -1);
    // In a plain list, entries that are not texts are dropped and the rest move up, unlike the
    // world records below.
    EXPECT_EQ(farm.UnlockedSkins, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(farm.GIPlacementTriggered.Get("box_zozi"), 2);
    EXPECT_FALSE(farm.GIPlacementTriggered.Contains("x"));
    // The index of a world record is the world's: the null one is a new record in its place.
    ASSERT_EQ(farm.WorldSaves.size(), 2u);
    ASSERT_TRUE(farm.WorldSaves[0]);
    EXPECT_TRUE(farm.WorldSaves[0]->Barns.empty());
    EXPECT_EQ(farm.WorldSaves[1]->Balance, HugeNumber(7));
    const BarnSave& barn = *farm.WorldSaves[1]->Barns[0];
    EXPECT_EQ(barn.WorkersUpgradesIndexes, (std::array<int, 3>{4, -1, -1}));  // padded with its own values
    EXPECT_EQ(barn.SkinIDs, (std::array<std::string, 3>{"Cow", "BaseWorker", "BaseWorker"}));
    // The text has four flags for three places; the fourth is ignored.
    EXPECT_EQ(barn.UpgradeIsAd, (std::array<bool, 3>{true, true, true}));
    EXPECT_TRUE(log.Contains("GameSave.WorldSaves[0] is not a record; a new record takes its place"));
    // The exact total also catches a warning that appears or disappears while the values above
    // still come out right.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 12);  // one for each value kept or replaced
}

TEST_F(SaveFormatTest, AWorldRecordThatIsNotARecordKeepsItsPlace) {
    engine::ScopedLogCapture log;
    auto root = Read(R"({"GameSave":{"WorldSaves":[{"Balance":{"m":100.0,"e":0}},null,5,"x",[1],
        {"Balance":{"m":9.0,"e":2}}]}})");
    ASSERT_TRUE(root);
    const auto& worlds = root->GameSave->WorldSaves;
    // Were the four bad entries dropped as in a list of skins, the last world would move from
    // index 5 to index 1 and its balance would belong to another world.
    ASSERT_EQ(worlds.size(), 6u);
    EXPECT_EQ(worlds[0]->Balance, HugeNumber(100));
    for (size_t i = 1; i <= 4; ++i) {
        ASSERT_TRUE(worlds[i]) << i;
        EXPECT_EQ(worlds[i]->Balance, HugeNumber(7)) << i;  // a new world's record
    }
    EXPECT_EQ(worlds[5]->Balance, HugeNumber(9, 2));  // world 5 stays world 5
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
}

// One number beyond what its member can hold costs that member only: it keeps its default, a
// big number becomes the largest of its sign, and everything else in the file is read.
TEST_F(SaveFormatTest, ANumberBeyondItsRangeKeepsItsDefaultAndTheRestIsRead) {
    // Each case places one field in an otherwise good save and gives the exact number of warnings
    // it may cause.
    struct Case {
        const char* field;  // a key and value of the game record
        int warnings;
        std::function<void(const FarmSave&)> check;
    };
    const HugeNumber largest = HugeNumber::Largest();
    const std::vector<Case> cases = {
        {R"("HCBalance":1e400)", 1, [](const FarmSave& f) { EXPECT_EQ(f.HCBalance, 30); }},
        {R"("HCBalance":-123456789012345678901234567890)", 1, [](const FarmSave& f) { EXPECT_EQ(f.HCBalance, 30); }},
        {R"("SessionsPlayed":18446744073709551616)", 1, [](const FarmSave& f) { EXPECT_EQ(f.SessionsPlayed, 0); }},
        {R"("PlayerSkinID":1e400)", 1, [](const FarmSave& f) { EXPECT_EQ(f.PlayerSkinID, "BasePlayer"); }},
        {R"("PlayTime":-1E+400)", 1, [](const FarmSave& f) { EXPECT_EQ(f.PlayTime, 0.0f); }},
        {R"("BarnTrialRemainingSeconds":1.5e999)", 1, [](const FarmSave& f) { EXPECT_EQ(f.BarnTrialRemainingSeconds, 0.0); }},
        // Within a double's range, an integer too long for 64 bits is that double.
        {R"("BikeTrialRemainingSeconds":123456789012345678901234567890)", 0,
         [](const FarmSave& f) { EXPECT_EQ(f.BikeTrialRemainingSeconds, 1.2345678901234568e29); }},
        {R"("LandsCompleted":[1,1e400,3])", 1, [](const FarmSave& f) { EXPECT_EQ(f.LandsCompleted, (std::vector<int>{1, 3})); }},
        {R"("GIPlacementTriggered":{"box_zozi":1e400,"gift_zozi":2})", 1,
         [](const FarmSave& f) {
             // The entry is left out altogether, not stored as 0, while its neighbour is read.
             EXPECT_FALSE(f.GIPlacementTriggered.Contains("box_zozi"));
             EXPECT_EQ(f.GIPlacementTriggered.Get("gift_zozi"), 2);
         }},
        {R"("WorldSaves":[{"Balance":{"m":1e400,"e":3}},{"Balance":{"m":-1e400,"e":0}},{"Balance":{"m":2.0,"e":1e400}}])",
         3, [largest](const FarmSave& f) {
             // World records keep their places here too, so each of the three balances is checked
             // at its own index.
             ASSERT_EQ(f.WorldSaves.size(), 3u);
             EXPECT_EQ(f.WorldSaves[0]->Balance, largest);
             EXPECT_EQ(f.WorldSaves[1]->Balance, HugeNumber::Largest(true));
             // Only the exponent is too big here, so it alone goes to the top of its unsigned
             // 64-bit range.
             EXPECT_EQ(f.WorldSaves[2]->Balance.exponent, std::numeric_limits<std::uint64_t>::max());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // ParseSave refuses a key written twice in the game record, and also a game without
        // worlds. The text therefore gets a world of its own only when the case does not bring
        // one.
        const bool ownWorlds = std::string_view(c.field).starts_with("\"WorldSaves\"");
        // The field stands between Pet1 and UnlockedPets, so the checks below show that reading
        // goes on after it and that what came before is kept.
        const std::string text = std::string(R"({"ABTestPanel":"1e400","GameSave":{"Pet1":"Cat",)") + c.field +
                                 (ownWorlds ? "" : R"(,"WorldSaves":[{}])") + R"(,"UnlockedPets":["Cat"]}})";
        // A new capture for each case starts the warning count at zero.
        engine::ScopedLogCapture log;
        std::string error;
        // ParseSave and not Parse, to show that a number out of range does not make the whole save
        // count as damaged.
        auto root = JSONUtils::ParseSave<Root>(text, error);
        ASSERT_TRUE(root) << error;
        // A fatal assertion inside a check leaves only that check; the lines below still run.
        c.check(*root->GameSave);
        EXPECT_EQ(root->ABTestPanel, "1e400");  // a text that looks like one is no number
        EXPECT_EQ(root->GameSave->Pet1, "Cat");
        EXPECT_EQ(root->GameSave->UnlockedPets, std::vector<std::string>{"Cat"});
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
    }
}

// Our writer always writes the root and the game record whole; a file where they are not, or
// that lost its worlds while its game record still holds a game, is damaged, not a new game.
TEST_F(SaveFormatTest, ASaveWhoseRootRecordsAreNotWholeIsDamaged) {
    // A whole game record that is accepted by itself, as checked after the loop. In the cases that
    // add to it, only the addition can be the reason for the refusal.
    const std::string game = R"("GameSave":{"HCBalance":512,"SessionsPlayed":4,"WorldSaves":[{}]})";
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"{}", "the root is empty"},
        {R"({"ABTestPanel":"B"})", "the root has no GameSave"},
        {R"({"ABTestPanel":"B","GameSave":null})", "GameSave is null, not a record"},
        {R"({"GameSave":[{"HCBalance":512}]})", "GameSave is a list, not a record"},
        {"{" + game + R"(,"GameSave":null})", "the key \"GameSave\" is written twice in the root"},
        {R"({"ShowAds":true,"ShowAds":false,)" + game + "}", "the key \"ShowAds\" is written twice in the root"},
        {R"({"GameSave":{"HCBalance":512,"WorldSaves":[{}],"WorldSaves":[]}})",
         "the key \"WorldSaves\" is written twice in GameSave"},
        {R"({"GameSave":{"HCBalance":512,"SessionsPlayed":4,"WorldSaves":[]}})", "it reads as a new game"},
        {R"({"GameSave":{"HCBalance":512,"SessionsPlayed":4,"WorldSaves":null}})", "it reads as a new game"},
        {R"({"GameSave":{"HCBalance":512,"SessionsPlayed":4}})", "it reads as a new game"},
    };
    for (const auto& [text, why] : damaged) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(JSONUtils::ParseSave<Root>(text, error));
        // The reason only has to occur somewhere in the error, so the words around it may change.
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(JSONUtils::ParseSave<Root>("{" + game + "}", error)) << error;
    // The save a new game writes (the console's reset does) holds nothing more than a new record.
    EXPECT_TRUE(JSONUtils::ParseSave<Root>(JSONUtils::ToJson(Root()), error)) << error;
}

TEST_F(SaveFormatTest, NullRecordsAndListsReadAsNewOrEmpty) {
    auto root = Read(R"({"RVStatesTriggeres":null,"Buckets":null,"LastReviewedVersion":null,"GameSave":{
        "SuperFarmerSave":null,"WorldSaves":null,"AnimalTrials":null,"GIPlacementTriggered":null,
        "UnlockedPets":null,"Pet1":null}})");
    ASSERT_TRUE(root);
    // A null list is read as empty, whereas a missing key keeps the new value, which here is a
    // list holding 0.
    EXPECT_TRUE(root->RVStatesTriggeres.empty());
    EXPECT_FALSE(root->LastReviewedVersion);
    ASSERT_TRUE(root->GameSave->SuperFarmerSave);
    EXPECT_TRUE(root->GameSave->WorldSaves.empty());
    // Null for a text keeps its default; it does not become an empty text.
    EXPECT_EQ(root->GameSave->Pet1, "n/a");
    EXPECT_FALSE(root->GameSave->HasPet("Cat"));

    // Parse puts a new game record in place of the null. ParseSave refuses the same thing as
    // damaged.
    auto noGame = Read(R"({"GameSave":null})");
    ASSERT_TRUE(noGame && noGame->GameSave);
    EXPECT_EQ(noGame->GameSave->HCBalance, 30);
}

TEST_F(SaveFormatTest, TextsThatAreNotAnObjectAreNotASave) {
    // Some of these are valid JSON but not objects, such as null, [] and 42. Others break off
    // early, or go on after the object has closed, as with the extra brace.
    for (const char* text : {"", "null", "[]", "42", "{\"GameSave\":", "{\"a\":1}}", "not json"}) {
        std::string error;
        EXPECT_FALSE(JSONUtils::Parse<Root>(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // FromJson has no error argument: it returns null and puts the reason in the log.
    engine::ScopedLogCapture log;
    EXPECT_FALSE(JSONUtils::FromJson<Root>("{oops"));
    EXPECT_TRUE(log.Contains("Failed parsing json : "));
}

TEST_F(SaveFormatTest, AByteOrderMarkIsSkipped) {
    // The three bytes are the UTF-8 byte order mark. The last hex escape ends at the brace only
    // because a brace is no hex digit; a digit or a letter from A to F there would be taken into
    // it.
    auto root = Read("\xEF\xBB\xBF{\"GameSave\":{\"HCBalance\":5}}");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GameSave->HCBalance, 5);
}

TEST_F(SaveFormatTest, ABigNumberReadsNormalisedAndAHugeExponentDoesNotHang) {
    auto root = Read(R"({"GameSave":{"WorldSaves":[{"Balance":{"m":1500.0,"e":1}},
        {"Balance":{"m":0.0,"e":18446744073709551615}}]}})");
    ASSERT_TRUE(root);
    // One step of the exponent is a factor of 1000, so 1500 with exponent 1 becomes 1.5 with
    // exponent 2.
    EXPECT_EQ(root->GameSave->WorldSaves[0]->Balance, HugeNumber(1.5, 2));
    // The value is zero despite its exponent, the largest unsigned 64-bit number. Adding 1 must
    // give 1 without stepping through that distance.
    EXPECT_EQ(root->GameSave->WorldSaves[1]->Balance + HugeNumber(1), HugeNumber(1));
}

// The old single-world keys go into world record 0, after every other key, whatever the order.
TEST_F(SaveFormatTest, LegacyKeysFillWorldZeroAfterTheOtherKeys) {
    // Counts the log lines that report a map unlock; each comparison adds 0 or 1.
    auto mapEvents = [](engine::ScopedLogCapture& log) {
        int n = 0;
        for (const auto& e : log.Sink().Entries()) n += e.line.find("--self_map") != std::string::npos;
        return n;
    };
    // The same keys in both orders: the result must not depend on whether the old Balance comes
    // before or after the world list.
    for (const char* text :
         {R"({"Balance":{"m":120.0,"e":1},"WorldSaves":[{"Balance":{"m":5.0,"e":0},"FishermanUnlock":true}]})",
          R"({"WorldSaves":[{"Balance":{"m":5.0,"e":0},"FishermanUnlock":true}],"Balance":{"m":120.0,"e":1}})"}) {
        engine::ScopedLogCapture log;
        std::string error;
        auto farm = JSONUtils::Parse<FarmSave>(text, error);
        ASSERT_TRUE(farm) << error;
        ASSERT_EQ(farm->WorldSaves.size(), 1u);
        // The old key wins over the record's own 5, but only for its own member; FishermanUnlock
        // stays as the record had it.
        EXPECT_EQ(farm->WorldSaves[0]->Balance, HugeNumber(120, 1));
        EXPECT_TRUE(farm->WorldSaves[0]->FishermanUnlock);
        EXPECT_EQ(mapEvents(log), 0);  // world 0 already existed
        EXPECT_FALSE(Parsed(JSONUtils::ToJson(*farm)).contains("Balance"));  // legacy keys are never written
    }
    engine::ScopedLogCapture log;
    auto fresh = JSONUtils::FromJson<FarmSave>(R"({"UnlockedParcels":[{"x":0,"y":1}],"Balance":{"m":3.0,"e":2}})");
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->WorldSaves.size(), 1u);
    EXPECT_EQ(fresh->WorldSaves[0]->UnlockedParcels.size(), 1u);
    // Both old keys go into the one record made for them, so there is one event and not two.
    EXPECT_EQ(mapEvents(log), 1);
}

}  // namespace
