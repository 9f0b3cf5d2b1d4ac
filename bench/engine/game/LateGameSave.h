#pragma once
// The late-game save the game benchmarks start from (all seven worlds travelled, every parcel of
// each bought), made by playing: the program itself, run with its developer console, buys every
// parcel of a world and travels on, seven times. Programs that use it define PF_APP_BINARY and
// PF_DATA_DIR.
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace pf::bench {

namespace fs = std::filesystem;

constexpr int kWorlds = 7;

// Runs the program quietly; answers its exit status (-1 when it could not run).
inline int RunProgram(std::vector<std::string> args) {
    args.insert(args.begin(), PF_APP_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::vector<std::string> Headless(const fs::path& saveDir) {
    return {"--headless", "--save-dir", saveDir.string(), "--data", PF_DATA_DIR};
}

// The late-game save, made once per run of the benchmarks; empty when it could not be made.
inline const fs::path& LateGameSaveDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("pf-late-game-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        for (int w = 0; w < kWorlds; ++w) {
            auto args = Headless(d);
            args.insert(args.end(), {"--seconds", "2", "--console", "UnlockAll"});
            if (w + 1 < kWorlds) args.insert(args.end(), {"--console", "ChangeWorld " + std::to_string(w + 1)});
            if (RunProgram(args) != 0) return fs::path();
        }
        return fs::exists(d / "save.json") ? d : fs::path();
    }();
    return dir;
}

inline fs::path FreshCopy(const std::string& name) {
    fs::path to = fs::temp_directory_path() / ("pf-late-game-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(to);
    fs::copy(LateGameSaveDir(), to, fs::copy_options::recursive);
    return to;
}

}  // namespace pf::bench
