// The save file's text: keys, defaults, number and date texts, and what reading tolerates.
#include <gtest/gtest.h>

#include <chrono>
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

class SaveFormatTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::SetLocalOffset(std::chrono::hours(8));
    }

    static std::vector<std::string> Keys(const engine::Json& object) {
        std::vector<std::string> keys;
        for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
        return keys;
    }
    static engine::Json Parsed(const std::string& text) { return engine::Json::parse(text); }
    static std::shared_ptr<Root> Read(const std::string& text) {
        std::string error;
        auto root = JSONUtils::Parse<Root>(text, error);
        EXPECT_TRUE(root) << error;
        return root;
    }
};

TEST_F(SaveFormatTest, ANewRootHasEveryKeyInOrderWithItsNewValue) {
    Root root;
    root.GameSave->GetWorldSave(0, true);
    const engine::Json j = Parsed(JSONUtils::ToJson(root));

    EXPECT_EQ(Keys(j), (std::vector<std::string>{"LastReviewTime", "LastPushAskTime", "InstallTime",
                                                 "InstalledInternetTime", "LastReviewedVersion", "ShowAds",
                                                 "ABTestPanel", "joinedABTestPanel", "SoundActive", "MusicActive",
                                                 "RVState", "RVStatesTriggeres", "IVnoRV", "Buckets",
                                                 "RewardedAdSeen", "dolEstLTV", "GameSave"}));
    EXPECT_EQ(j["LastReviewedVersion"], nullptr);
    EXPECT_EQ(j["ABTestPanel"], "NotSet");
    EXPECT_EQ(j["RVStatesTriggeres"], engine::Json::parse("[0]"));

    const engine::Json& farm = j["GameSave"];
    const std::vector<std::string> farmKeys = Keys(farm);
    ASSERT_EQ(farmKeys.size(), 58u);
    EXPECT_EQ(farmKeys.front(), "LastFishingDT");
    EXPECT_EQ(farmKeys[8], "HCBalance");
    EXPECT_EQ(farmKeys[56], "BridgeRVTracked");
    EXPECT_EQ(farmKeys.back(), "IsEarlyGame");
    EXPECT_EQ(farm["HCBalance"], 30);
    EXPECT_EQ(farm["LastTutoStep"], -1);
    EXPECT_EQ(farm["Pet3"], "n/a");
    EXPECT_EQ(farm["AnimalLootMultiplier"], 1);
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
    root.GameSave->PlayTime = 1.1f;
    const std::string text = JSONUtils::ToJson(root);

    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.front(), '{');
    EXPECT_NE(text.find("\"PbNextRatioTracking\":0.1,"), std::string::npos);  // a 32-bit float as such
    EXPECT_NE(text.find("\"PlayTime\":1.1,"), std::string::npos);
    EXPECT_NE(text.find("\"dolEstLTV\":0.0,"), std::string::npos);
    EXPECT_NE(text.find("\"Balance\":{\"m\":7.0,\"e\":0}"), std::string::npos);
    EXPECT_NE(text.find("\"UnlockedParcels\":[{\"x\":3,\"y\":-2}]"), std::string::npos);
    EXPECT_NE(text.find("\"LandBalance\":1"), std::string::npos);
    EXPECT_NE(text.find("\"InstallTime\":\"2026-03-01T12:00:00Z\""), std::string::npos);
    EXPECT_NE(text.find("\"LastSavedTime\":\"2026-03-01T20:00:00+08:00\""), std::string::npos);
    EXPECT_NE(text.find("\"LastReviewTime\":\"0001-01-01T00:00:00\""), std::string::npos);
}

TEST_F(SaveFormatTest, MissingKeysKeepTheNewValues) {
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
    EXPECT_TRUE(root->GameSave->IsEarlyGame());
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
    EXPECT_EQ(JSONUtils::ToJson(*read), first);
    EXPECT_EQ(read->GameSave->WorldSaves.size(), 7u);
    EXPECT_EQ(read->GameSave->WorldSaves[6]->Balance, HugeNumber(123.456, 23));
    EXPECT_EQ(read->GameSave->PbNextRatioTracking, 0.7f);
    EXPECT_EQ(read->Buckets[3]->RVPlacement.Get("gift_zozi"), 3);
}

TEST_F(SaveFormatTest, AFixtureFileReadsAndWritesOutByteForByte) {
    auto text = engine::ReadTextFile(std::string(PF_FIXTURES_DIR) + "/saves/valid/save.json");
    ASSERT_TRUE(text);
    std::string file = *text;
    while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) file.pop_back();
    auto root = Read(file);
    ASSERT_TRUE(root);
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
    EXPECT_EQ(root->RVState, 0);
    EXPECT_EQ(root->ABTestPanel, "NotSet");
    EXPECT_EQ(root->InstallTime, DateTime::UtcNow());
    EXPECT_TRUE(root->Buckets.empty());
    const FarmSave& farm = *root->GameSave;
    EXPECT_EQ(farm.HCBalance, 30);
    EXPECT_EQ(farm.PlayTime, 12.0f);
    EXPECT_EQ(farm.PiggyBankBalance, 40);
    EXPECT_EQ(farm.LastTutoStep, -1);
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
    EXPECT_EQ(barn.UpgradeIsAd, (std::array<bool, 3>{true, true, true}));
    EXPECT_TRUE(log.Contains("GameSave.WorldSaves[0] is not a record; a new record takes its place"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 12);  // one for each value kept or replaced
}

TEST_F(SaveFormatTest, NullRecordsAndListsReadAsNewOrEmpty) {
    auto root = Read(R"({"RVStatesTriggeres":null,"Buckets":null,"LastReviewedVersion":null,"GameSave":{
        "SuperFarmerSave":null,"WorldSaves":null,"AnimalTrials":null,"GIPlacementTriggered":null,
        "UnlockedPets":null,"Pet1":null}})");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->RVStatesTriggeres.empty());
    EXPECT_FALSE(root->LastReviewedVersion);
    ASSERT_TRUE(root->GameSave->SuperFarmerSave);
    EXPECT_TRUE(root->GameSave->WorldSaves.empty());
    EXPECT_EQ(root->GameSave->Pet1, "n/a");
    EXPECT_FALSE(root->GameSave->HasPet("Cat"));

    auto noGame = Read(R"({"GameSave":null})");
    ASSERT_TRUE(noGame && noGame->GameSave);
    EXPECT_EQ(noGame->GameSave->HCBalance, 30);
}

TEST_F(SaveFormatTest, TextsThatAreNotAnObjectAreNotASave) {
    for (const char* text : {"", "null", "[]", "42", "{\"GameSave\":", "{\"a\":1}}", "not json"}) {
        std::string error;
        EXPECT_FALSE(JSONUtils::Parse<Root>(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    engine::ScopedLogCapture log;
    EXPECT_FALSE(JSONUtils::FromJson<Root>("{oops"));
    EXPECT_TRUE(log.Contains("Failed parsing json : "));
}

TEST_F(SaveFormatTest, AByteOrderMarkIsSkipped) {
    auto root = Read("\xEF\xBB\xBF{\"GameSave\":{\"HCBalance\":5}}");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GameSave->HCBalance, 5);
}

TEST_F(SaveFormatTest, ABigNumberReadsNormalisedAndAHugeExponentDoesNotHang) {
    auto root = Read(R"({"GameSave":{"WorldSaves":[{"Balance":{"m":1500.0,"e":1}},
        {"Balance":{"m":0.0,"e":18446744073709551615}}]}})");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GameSave->WorldSaves[0]->Balance, HugeNumber(1.5, 2));
    EXPECT_EQ(root->GameSave->WorldSaves[1]->Balance + HugeNumber(1), HugeNumber(1));
}

// The old single-world keys go into world record 0, after every other key, whatever the order.
TEST_F(SaveFormatTest, LegacyKeysFillWorldZeroAfterTheOtherKeys) {
    auto mapEvents = [](engine::ScopedLogCapture& log) {
        int n = 0;
        for (const auto& e : log.Sink().Entries()) n += e.line.find("--self_map") != std::string::npos;
        return n;
    };
    for (const char* text :
         {R"({"Balance":{"m":120.0,"e":1},"WorldSaves":[{"Balance":{"m":5.0,"e":0},"FishermanUnlock":true}]})",
          R"({"WorldSaves":[{"Balance":{"m":5.0,"e":0},"FishermanUnlock":true}],"Balance":{"m":120.0,"e":1}})"}) {
        engine::ScopedLogCapture log;
        std::string error;
        auto farm = JSONUtils::Parse<FarmSave>(text, error);
        ASSERT_TRUE(farm) << error;
        ASSERT_EQ(farm->WorldSaves.size(), 1u);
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
    EXPECT_EQ(mapEvents(log), 1);
}

}  // namespace
