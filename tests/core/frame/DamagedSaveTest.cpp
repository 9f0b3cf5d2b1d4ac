// A damaged save never stops start-up: it is kept aside under a new name, the backup is used
// when it reads, else a new record; start-up reads the save twice and must find the same.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/CoreTypes.h"
#include "core/JSONUtils.h"
#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Loop.h"
#include "engine/reflect/Reflect.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTypes.h"
#include "tests/core/frame/FrameTestSupport.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;
using Root = GenericGameSave<FarmSave>;

namespace {

// Directory iteration has no set order, so the paths are sorted and a failing run names its
// fixtures in the same order each time.
std::vector<fs::path> DamagedFixtures() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(PF_FIXTURES_DIR) / "saves" / "damaged"))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Every path the tests use lies in the folder TempDir() gives. The frame events and the console
// commands are shared by the whole process, so they are emptied before each test, and what an
// earlier one left cannot be taken for this one's.
class DamagedSaveTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pf::test::FrameEvents().clear();
        engine::Console::Clear();
    }
    void TearDown() override {
        engine::Console::Clear();
        EngineTest::TearDown();
    }
    fs::path File(const std::string& name) { return TempDir() / name; }
    std::string Text(const fs::path& path) { return engine::ReadTextFile(path.string()).value_or("<none>"); }
    // Writes a backup that reads well, with a balance the caller picks to know it by. The ASSERT
    // leaves only this helper when it fails, not the test that called it.
    void PutGoodBackup(int diamonds) {
        Root good;
        good.GameSave->HCBalance = diamonds;
        good.GameSave->GetWorldSave(0, true);
        ASSERT_TRUE(JSONUtils::SaveJson(good, "save.json.bak"));
    }
    // One Step is enough: start-up, both reads of the save included, is over within the first
    // frame. The scene owns the manager, so the pointer must not be used after the scene is reset.
    pf::test::TestGameManager* StartFrame() {
        auto scene = pf::test::BuildFrameScene();
        Step();
        return scene.game;
    }
    // rfind with position 0 can match only at the start of the name. The prefix "save.json"
    // therefore also counts "save.json.bak.damaged-1", and folders count as well as files.
    int CountStartingWith(const std::string& prefix) {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(TempDir()))
            if (entry.path().filename().string().rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

TEST_F(DamagedSaveTest, EveryDamagedSaveStartsTheFrameAndIsKeptAside) {
    const auto fixtures = DamagedFixtures();
    // An empty or misplaced fixture folder would let the loop below pass without testing a thing.
    ASSERT_GE(fixtures.size(), 8u);
    for (const auto& fixture : fixtures) {
        SCOPED_TRACE(fixture.filename().string());
        for (bool withBackup : {false, true}) {
            SCOPED_TRACE(withBackup ? "with a backup" : "without a backup");
            // The rounds share one folder. A save.json left from the last round would make
            // copy_file throw, and an older kept file would spoil the count of exactly one below.
            for (const auto& entry : fs::directory_iterator(TempDir())) fs::remove_all(entry.path());
            engine::SceneManager::Instance().Reset();
            fs::copy_file(fixture, File("save.json"));
            // 777 differs from the 30 of a new record, so the balance alone tells where the loaded
            // save came from.
            if (withBackup) PutGoodBackup(777);

            // The capture has to begin before StartFrame, since the messages checked below are
            // logged during start-up.
            engine::ScopedLogCapture log;
            auto* game = StartFrame();
            ASSERT_TRUE(GameManagerBase::IsGameInitialized());
            ASSERT_TRUE(game->Save);
            // The first load is start-up's own, the second comes from
            // TestGameManager::OnInitialized.
            EXPECT_EQ(game->Loads, 2);
            EXPECT_EQ(Text(File("save.json.damaged-1")), Text(fixture));
            EXPECT_EQ(CountStartingWith("save.json.damaged"), 1) << "the second read finds what the first left";
            EXPECT_TRUE(log.Contains("save.json is damaged; it is kept as save.json.damaged-1"));
            if (withBackup) {
                EXPECT_EQ(game->Save->GameSave->HCBalance, 777);
                // The restored save is the backup byte for byte, and the backup itself stays in
                // place.
                EXPECT_EQ(Text(File("save.json")), Text(File("save.json.bak")));
                EXPECT_TRUE(log.Contains("save.json restored from save.json.bak"));
            } else {
                EXPECT_EQ(game->Save->GameSave->HCBalance, 30);
                // The new record lives in memory only; no file appears until SaveGame below.
                EXPECT_FALSE(fs::exists(File("save.json")));
                EXPECT_TRUE(log.Contains("No backup of save.json; starting a new save"));
            }
            // Taken before SaveGame, because a save is the moment at which the backup could be
            // replaced.
            const std::string backupBefore = Text(File("save.json.bak"));
            game->SaveGame();
            EXPECT_TRUE(JSONUtils::LoadJson<Root>("save.json"));
            EXPECT_EQ(Text(File("save.json.damaged-1")), Text(fixture));
            // What read as damaged never becomes the backup: the good one stays.
            if (withBackup) EXPECT_EQ(Text(File("save.json.bak")), backupBefore);
        }
    }
}

// A save folder can hold things no save is: a pipe (whose reading would wait for ever), a link
// to a device (whose reading never ends), a folder, or a file larger than any save. Each is
// damaged: kept aside, and the backup restored.
TEST_F(DamagedSaveTest, ASaveThatIsNoRegularFileOrTooLargeIsKeptAsideAndTheBackupUsed) {
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> kinds = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a file larger than any save",
         [](const fs::path& p) {
             { std::ofstream(p) << "{\"GameSave\":{}}"; }
             // The stream is a temporary, closed at the end of its statement, so its bytes are in
             // the file before the size is set. One byte above the limit is the smallest size that
             // must be refused.
             fs::resize_file(p, JSONUtils::MaxFileBytes + 1);  // sparse: nothing is written
         }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        // remove_all does not follow symbolic links: the link of an earlier round is removed, not
        // the device it points to.
        for (const auto& entry : fs::directory_iterator(TempDir())) fs::remove_all(entry.path());
        engine::SceneManager::Instance().Reset();
        make(File("save.json"));
        PutGoodBackup(404);

        engine::ScopedLogCapture log;
        auto* game = StartFrame();
        ASSERT_TRUE(GameManagerBase::IsGameInitialized());
        EXPECT_EQ(game->Save->GameSave->HCBalance, 404);
        EXPECT_TRUE(log.Contains("save.json is damaged; it is kept as save.json.damaged-1"));
        // symlink_status looks at the entry itself. Here that shows the pipe, link or folder was
        // renamed as it stood, without being opened.
        EXPECT_TRUE(fs::exists(fs::symlink_status(File("save.json.damaged-1"))));
        // Asked of the entry itself again, so a link that leads to a regular file would not pass
        // for a restored save.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(File("save.json"))));
    }
}

// One value that does not fit is a smaller matter than a damaged file: that field falls back to
// its default of 30, its neighbours keep what was read, and no file is kept aside.
TEST_F(DamagedSaveTest, ANumberBeyondRangeCostsItsValueOnlyAtStartUp) {
    Root root;
    root.GameSave->SessionsPlayed = 12;
    root.GameSave->GetWorldSave(0, true)->Balance = HugeNumber(250);
    std::string text = JSONUtils::ToJson(root);
    const std::string diamonds = "\"HCBalance\":30";
    // Were the field written in another form, find would give npos and replace would throw; this
    // stops the test with a clear failure first.
    ASSERT_NE(text.find(diamonds), std::string::npos);
    // 4e4000 is well-formed JSON, yet it lies beyond even a double, whose largest value is about
    // 1.8e308, so the text parses while the number cannot be held.
    text.replace(text.find(diamonds), diamonds.size(), "\"HCBalance\":4e4000");
    ASSERT_TRUE(engine::WriteFileAtomic(File("save.json").string(), text));

    engine::ScopedLogCapture log;
    auto* game = StartFrame();
    EXPECT_EQ(game->Save->GameSave->HCBalance, 30);
    EXPECT_EQ(game->Save->GameSave->SessionsPlayed, 12);
    EXPECT_EQ(game->Save->GameSave->WorldSaves[0]->Balance, HugeNumber(250));
    EXPECT_TRUE(log.Contains("GameSave.HCBalance: expected a 32-bit integer, found a number beyond", engine::LogLevel::Warning));
    EXPECT_FALSE(fs::exists(File("save.json.damaged-1")));
}

// Here no save.json exists at all, so there is nothing to keep aside, yet the backup is used just
// as for a damaged save.
TEST_F(DamagedSaveTest, AMissingSaveIsRecoveredFromItsBackup) {
    PutGoodBackup(612);
    engine::ScopedLogCapture log;
    auto* game = StartFrame();
    EXPECT_EQ(game->Save->GameSave->HCBalance, 612);
    EXPECT_TRUE(fs::exists(File("save.json")));
    EXPECT_TRUE(log.Contains("save.json restored from save.json.bak"));
}

TEST_F(DamagedSaveTest, ADamagedSaveAndBackupAreBothKeptAndANewRecordIsMade) {
    // The save breaks off inside a key and the backup is two control bytes, so neither can be
    // parsed.
    ASSERT_TRUE(engine::WriteFileAtomic(File("save.json").string(), "{\"GameSave\":{\"HCB"));
    ASSERT_TRUE(engine::WriteFileAtomic(File("save.json.bak").string(), "\x01\x02"));
    auto* game = StartFrame();
    EXPECT_EQ(game->Save->GameSave->HCBalance, 30);
    EXPECT_TRUE(fs::exists(File("save.json.damaged-1")));
    EXPECT_TRUE(fs::exists(File("save.json.bak.damaged-1")));
    // The prefix fits both kept files, so a count of 2 also proves that neither a new save.json
    // nor a save.json.bak was written.
    EXPECT_EQ(CountStartingWith("save.json"), 2);
}

// TestGameManager::LoadSave runs the conversion ahead of each load, so it is called twice here. A
// single world afterwards shows that the second call added nothing, and the old file stays beside
// the new one.
TEST_F(DamagedSaveTest, TheFirstVersionsFileIsConvertedAtStartUp) {
    fs::copy_file(fs::path(PF_FIXTURES_DIR) / "saves" / "legacy" / "save2.json", File("save2.json"));
    auto* game = StartFrame();
    ASSERT_EQ(game->Save->GameSave->WorldSaves.size(), 1u);
    EXPECT_EQ(game->Save->GameSave->WorldSaves[0]->Balance, HugeNumber(120, 1));
    EXPECT_TRUE(fs::exists(File("save.json")));
    EXPECT_TRUE(fs::exists(File("save2.json")));
}

// As the program runs headless for two seconds: the scene comes from a scene file, the frame
// starts on a damaged save, and the run pauses and quits as a phone would.
TEST_F(DamagedSaveTest, AHeadlessRunOnADamagedSaveEndsNormally) {
    // Types have to be registered before the scene is loaded, since the scene file can only make
    // components whose types are known by name.
    engine::RegisterSceneTypes();
    RegisterCoreTypes();
    engine::Reflect<pf::test::TestGameManager>("TestGameManager").Base<GameManager<FarmSave>>();
    // The resource root is shared by the process, so the old one is remembered and put back after
    // the run.
    const std::string oldRoot = engine::Resources::Root();
    engine::Resources::SetRoot(std::string(PF_FIXTURES_DIR) + "/saves");
    fs::copy_file(fs::path(PF_FIXTURES_DIR) / "saves" / "damaged" / "truncated.json", File("save.json"));

    engine::SceneManager::Instance().SetBuildScenes({"Frame"});
    ASSERT_TRUE(engine::SceneManager::Instance().LoadSceneNow("Frame"));
    engine::Loop::RunFor(2.0);
    engine::Application::Pause(true);
    engine::Application::Quit();
    engine::Resources::SetRoot(oldRoot);

    // Instance() gives the base type; the cast also shows that the scene file made the test's
    // manager, which is still there after Quit.
    auto* game = dynamic_cast<pf::test::TestGameManager*>(GameManagerBase::Instance());
    ASSERT_TRUE(game);
    EXPECT_TRUE(GameManagerBase::IsGameInitialized());
    EXPECT_EQ(game->SaveFile, "save.json");
    EXPECT_FALSE(game->Save->SoundActive);  // the scene's sound manager says so
    EXPECT_TRUE(fs::exists(File("save.json.damaged-1")));
}

}  // namespace
