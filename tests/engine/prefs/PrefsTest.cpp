/*
 * Checks that the preference store keeps its values on disk and copes with files it cannot read or
 * write. The tests share one static store: Open points it at a path, the next read loads the file,
 * Save writes it and Close lets go of what is in memory. A read after Close therefore shows what
 * the file holds, not what was last set.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

using PrefsTest = pf::test::EngineTest;

TEST_F(PrefsTest, ValuesSurviveARestartOfTheStore) {
    Prefs::SetInt("SignCount", 3);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("MyVehicleIds", "1,2");
    ASSERT_TRUE(Prefs::Save());
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("SignCount"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("MyVehicleIds"), "1,2");
    EXPECT_TRUE(Prefs::HasKey("SignCount"));
    Prefs::DeleteKey("SignCount");
    EXPECT_FALSE(Prefs::HasKey("SignCount"));
    EXPECT_EQ(Prefs::GetInt("SignCount", -1), -1);
}

// The stored kind decides: text under a key does not read as a number, nor a number as text. The
// caller's default comes back instead, with no conversion tried.
TEST_F(PrefsTest, AValueOfAnotherKindReadsAsTheDefault) {
    Prefs::SetString("k", "text");
    EXPECT_EQ(Prefs::GetInt("k", 7), 7);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("k", 2.5f), 2.5f);
    Prefs::SetInt("n", 5);
    EXPECT_EQ(Prefs::GetString("n", "none"), "none");
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndAnEmptyStoreUsed) {
    // The text breaks off inside the second key. The first pair is whole, yet the read below gives
    // -1 and not 3: nothing is salvaged from a damaged file.
    std::string path = (TempDir() / "prefs.json").string();
    { std::ofstream(path) << "{\"SignCount\": 3, \"IsSig"; }
    Prefs::Open(path);
    // The capture starts after Open and still sees the error, because the file is read at the
    // first Get.
    ScopedLogCapture log;
    EXPECT_EQ(Prefs::GetInt("SignCount", -1), -1);
    EXPECT_TRUE(log.Contains("is damaged", LogLevel::Error));
    EXPECT_TRUE(FileExists(path + ".damaged-1"));
    EXPECT_EQ(*ReadTextFile(path + ".damaged-1"), "{\"SignCount\": 3, \"IsSig");
    Prefs::SetInt("SignCount", 1);
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("SignCount"), 1);
}

// What the store cannot read whole is damaged, however it fails: too deeply nested for the
// JSON library, a pipe that would never answer, a link to a device that never ends.
TEST_F(PrefsTest, AFileThatCannotBeReadWholeIsKeptAsideAndAnEmptyStoreUsed) {
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> kinds = {
        {"nested 100000 deep",
         [](const std::string& p) { std::ofstream(p) << "{\"a\":" << std::string(100000, '[') << std::string(100000, ']') << "}"; }},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
    };
    // Each kind has its own file name, so the copy kept aside can be expected under the number 1
    // every time.
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        const std::string path = (TempDir() / (kind + ".json")).string();
        make(path);
        Prefs::Open(path);
        ScopedLogCapture log;
        EXPECT_EQ(Prefs::GetInt("SignCount", -1), -1);
        EXPECT_TRUE(log.Contains("is damaged", LogLevel::Error));
        // symlink_status looks at the entry itself and does not follow it, so for the device case
        // this finds the link that was moved aside, not its target.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".damaged-1")));
        Prefs::SetInt("SignCount", 2);
        EXPECT_TRUE(Prefs::Save());
        Prefs::Close();
        EXPECT_EQ(Prefs::GetInt("SignCount"), 2);
    }
}

TEST_F(PrefsTest, AFailedWriteKeepsTheOldFile) {
    std::string dir = (TempDir() / "ro").string();
    std::filesystem::create_directories(dir);
    Prefs::Open(dir + "/prefs.json");
    Prefs::SetInt("a", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("a", 2);
    // A folder where the temporary file should go makes the write fail.
    std::filesystem::create_directories(dir + "/prefs.json.tmp");
    ScopedLogCapture log;
    EXPECT_FALSE(Prefs::Save());
    Prefs::Close();
    // The 2 was set in memory but could not be written, so the 1 from the first Save is what the
    // file still holds.
    EXPECT_EQ(Prefs::GetInt("a"), 1);
}

}  // namespace
