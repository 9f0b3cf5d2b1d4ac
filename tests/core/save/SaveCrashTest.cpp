// A child process saves over and over and is killed at a random moment, many times: the save
// folder must always hold a whole save, and start-up must find the newest one it can. The
// child reports each save it writes; the moments are drawn over its next two saves, as long
// as it takes to write one, so they fall in every part of a save however fast this build is.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/FarmSave.h"
#include "core/GenericGameSave.h"
#include "core/JSONUtils.h"
#include "core/SaveRecovery.h"
#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "tests/core/support/LateGameSave.h"

namespace fs = std::filesystem;
using Root = GenericGameSave<FarmSave>;

namespace {

std::shared_ptr<Root> ReadWhole(const fs::path& path) {
    auto text = engine::ReadTextFile(path.string());
    if (!text) return nullptr;
    std::string error;
    return JSONUtils::ParseSave<Root>(*text, error);
}

TEST(SaveCrashTest, AKilledSaveAlwaysLeavesAWholeSave) {
    const fs::path dir = fs::temp_directory_path() / ("pf-crash-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Log::SetConsoleEnabled(false);

    auto root = pf::test::MakeLateGameSave();
    root->GameSave->SessionsPlayed = 0;
    ASSERT_TRUE(JSONUtils::SaveJson(*root, "save.json", true));

    std::mt19937 rng(12345);
    int lastSeen = 0;
    constexpr int kRuns = 150;
    for (int run = 0; run < kRuns; ++run) {
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            // Counts on from what start-up would load, so every write is newer than the last,
            // and tells the parent each time a save is written.
            int counter = lastSeen;
            for (;;) {
                root->GameSave->SessionsPlayed = ++counter;
                JSONUtils::SaveJson(*root, "save.json", true);
                if (::write(done[1], "s", 1) != 1) ::_exit(1);
            }
        }
        ::close(done[1]);
        // The child's own save time, between two saves it reports, then a random moment of
        // its next save or the one after.
        auto waitForSave = [&] {
            pollfd p{done[0], POLLIN, 0};
            char c;
            return ::poll(&p, 1, 30000) == 1 && ::read(done[0], &c, 1) == 1;
        };
        ASSERT_TRUE(waitForSave()) << "the child wrote no save (run " << run << ")";
        const auto first = std::chrono::steady_clock::now();
        ASSERT_TRUE(waitForSave()) << "the child wrote no second save (run " << run << ")";
        const auto saveTime = std::chrono::steady_clock::now() - first;
        const auto window = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 2).count();
        std::uniform_int_distribution<long long> delayMicros(0, std::max<long long>(window, 1));
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(done[0]);

        // At every moment one of the two files holds a whole save.
        auto save = ReadWhole(dir / "save.json");
        auto backup = ReadWhole(dir / "save.json.bak");
        ASSERT_TRUE(save || backup) << "run " << run;
        ASSERT_TRUE(save) << "save.json is never left damaged by a rename-based write (run " << run << ")";

        std::shared_ptr<Root> loaded;
        ASSERT_TRUE(SaveRecovery::Load("save.json", [&](const std::string& text, std::string& error) {
            loaded = JSONUtils::ParseSave<Root>(text, error);
            return loaded != nullptr;
        }));
        ASSERT_GE(loaded->GameSave->SessionsPlayed, lastSeen + 2) << "two saves were reported (run " << run << ")";
        EXPECT_EQ(loaded->GameSave->WorldSaves.size(), 7u);
        lastSeen = loaded->GameSave->SessionsPlayed;
    }
    engine::Log::SetConsoleEnabled(true);
    fs::remove_all(dir);
}

}  // namespace
