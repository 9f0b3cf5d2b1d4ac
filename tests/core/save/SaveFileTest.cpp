// Writing the save file, and converting the first version's file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/FarmSave.h"
#include "core/GenericGameSave.h"
#include "core/JSONUtils.h"
#include "core/LegacySave.h"
#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;
using Root = GenericGameSave<FarmSave>;

namespace {

// The tests hand bare names such as save.json to the save code and look for the results under
// TempDir(), so both have to mean the same folder.
class SaveFileTest : public pf::test::EngineTest {
protected:
    fs::path File(const std::string& name) { return TempDir() / name; }
    // A missing file reads as a marker text, so a comparison fails with a clear message and never
    // matches an empty file.
    std::string Text(const std::string& name) { return engine::ReadTextFile(File(name).string()).value_or("<none>"); }
    // The balance serves as a label that tells one save from another when whole texts are
    // compared.
    static Root WithDiamonds(int hc) {
        Root root;
        root.GameSave->HCBalance = hc;
        root.GameSave->GetWorldSave(0, true);
        return root;
    }
    static std::string Fixture(const std::string& path) {
        return std::string(PF_FIXTURES_DIR) + "/saves/" + path;
    }
};

TEST_F(SaveFileTest, EachSaveKeepsThePreviousFileAsBackup) {
    ASSERT_TRUE(JSONUtils::SaveJson(WithDiamonds(1), "save.json", true));
    // The first write had no earlier file to keep.
    EXPECT_FALSE(fs::exists(File("save.json.bak")));
    ASSERT_TRUE(JSONUtils::SaveJson(WithDiamonds(2), "save.json", true));
    EXPECT_EQ(Text("save.json"), JSONUtils::ToJson(WithDiamonds(2)));
    EXPECT_EQ(Text("save.json.bak"), JSONUtils::ToJson(WithDiamonds(1)));
    EXPECT_EQ(Text("save.json").substr(0, 3), "{\"L");  // no byte-order mark
}

TEST_F(SaveFileTest, AFailedWriteIsLoggedAndKeepsTheOldSave) {
    ASSERT_TRUE(JSONUtils::SaveJson(WithDiamonds(1), "save.json", true));
    // A folder that already has the temporary file's name makes the write fail. The new text goes
    // there first, so save.json has not been touched at that point.
    fs::create_directory(File("save.json.tmp"));  // nothing can be written where the new text goes
    engine::ScopedLogCapture log;
    EXPECT_FALSE(JSONUtils::SaveJson(WithDiamonds(2), "save.json", true));
    EXPECT_TRUE(log.Contains("Could not write", engine::LogLevel::Error));
    EXPECT_EQ(Text("save.json"), JSONUtils::ToJson(WithDiamonds(1)));
}

// A damaged save that could not be moved aside stays where it is; the next save must not make
// it the backup over the one that still reads.
TEST_F(SaveFileTest, AFileMarkedDamagedIsNeverKeptAsTheBackup) {
    ASSERT_TRUE(JSONUtils::SaveJson(WithDiamonds(1), "save.json.bak"));
    // Valid JSON but no usable save, next to a backup that still reads.
    ASSERT_TRUE(engine::WriteFileAtomic(File("save.json").string(), "{\"GameSave\":null}"));
    JSONUtils::MarkDamaged("save.json");
    // Replaces the damaged file without keeping it, so the backup with balance 1 survives. The
    // mark is gone after this write, which is why the next save keeps balance 2 as its backup.
    ASSERT_TRUE(JSONUtils::SaveJson(WithDiamonds(2), "save.json", true));
    EXPECT_EQ(Text("save.json.bak"), JSONUtils::ToJson(WithDiamonds(1)));
    EXPECT_EQ(Text("save.json"), JSONUtils::ToJson(WithDiamonds(2)));
    // Written whole again, the file is a good save: the next write keeps it as usual.
    ASSERT_TRUE(JSONUtils::SaveJson(WithDiamonds(3), "save.json", true));
    EXPECT_EQ(Text("save.json.bak"), JSONUtils::ToJson(WithDiamonds(2)));
}

TEST_F(SaveFileTest, LoadJsonTellsAMissingFileFromADamagedOne) {
    engine::ScopedLogCapture log;
    JsonLoadResult result;
    EXPECT_FALSE(JSONUtils::LoadJson<Root>("save.json", &result));
    // A missing file and an unreadable one both return nothing; only the result value lets a
    // caller tell a new player from a lost save.
    EXPECT_EQ(result, JsonLoadResult::NotFound);
    EXPECT_TRUE(log.Contains("JSON> Loading save.json"));
    EXPECT_TRUE(log.Contains("JSON> File not found save.json"));

    // Text that breaks off after the colon, as a write cut short would leave it.
    ASSERT_TRUE(engine::WriteFileAtomic(File("save.json").string(), "{\"GameSave\":"));
    std::string error;
    EXPECT_FALSE(JSONUtils::LoadJson<Root>("save.json", &result, &error));
    EXPECT_EQ(result, JsonLoadResult::Damaged);
    EXPECT_FALSE(error.empty());
}

TEST_F(SaveFileTest, TheFirstVersionsFileBecomesTheSave) {
    fs::copy_file(Fixture("legacy/save2.json"), File("save2.json"));
    // Kept for comparison, because the conversion must leave the old file as it was.
    const std::string legacyText = Text("save2.json");
    ASSERT_TRUE(LegacySave::ConvertIfNeeded("save.json"));
    EXPECT_EQ(Text("save2.json"), legacyText);

    auto root = JSONUtils::LoadJson<Root>("save.json");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GameSave->WorldSaves.size(), 1u);
    const WorldSave& world = *root->GameSave->WorldSaves[0];
    // 120 with exponent 1 is 120,000.
    EXPECT_EQ(world.Balance, HugeNumber(120, 1));
    // Sizes are asserted before the elements are used, so a short list ends the test and is not
    // read past its end.
    ASSERT_EQ(world.UnlockedParcels.size(), 3u);
    EXPECT_EQ(*world.UnlockedParcels[2], ParcelPosition(1, 1));
    ASSERT_EQ(world.Fields.size(), 1u);
    // Compared in universal time, so the time zone of the machine does not matter.
    EXPECT_EQ(world.LastSavedTime.ToUniversalTime(), engine::DateTime(2019, 5, 4, 10, 0, 0));
    EXPECT_EQ(root->GameSave->HCBalance, 45);
    EXPECT_TRUE(root->GameSave->TutoFinished);
    // The root's own fields are new.
    EXPECT_EQ(root->ABTestPanel, "NotSet");
    EXPECT_TRUE(root->SoundActive && root->MusicActive);
    // Exact equality relies on the clock not moving between the conversion and this line.
    EXPECT_EQ(root->InstallTime, engine::DateTime::UtcNow());

    // Done once: the next start finds the save.
    EXPECT_FALSE(LegacySave::ConvertIfNeeded("save.json"));
}

TEST_F(SaveFileTest, ASaveOrItsBackupComesBeforeTheFirstVersionsFile) {
    fs::copy_file(Fixture("legacy/save2.json"), File("save2.json"));
    ASSERT_TRUE(JSONUtils::SaveJson(WithDiamonds(777), "save.json.bak"));
    // A readable backup wins over the old file: it is restored and no conversion takes place.
    EXPECT_FALSE(LegacySave::ConvertIfNeeded("save.json"));
    EXPECT_EQ(Text("save.json"), Text("save.json.bak"));  // the backup is the save again

    // With the save gone and the backup cut short, the old file is the only source left.
    fs::remove(File("save.json"));
    ASSERT_TRUE(engine::WriteFileAtomic(File("save.json.bak").string(), "{ cut sho"));
    EXPECT_TRUE(LegacySave::ConvertIfNeeded("save.json"));  // an unreadable backup is moved aside
    EXPECT_TRUE(fs::exists(File("save.json.bak.damaged-1")));
    // 45 is the balance in the old file; 777 would mean that the backup had been used.
    EXPECT_EQ(JSONUtils::LoadJson<Root>("save.json")->GameSave->HCBalance, 45);
}

}  // namespace
