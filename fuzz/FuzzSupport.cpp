/*
 * Readies the engine once per process in a temporary folder that a normal exit removes; a fault
 * aborts instead, which skips the exit handler and leaves the folder.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "tests/support/HeadlessEngine.h"

namespace pf::fuzz {

const std::string& Setup(std::string_view target) {
    static const std::string folder = [target] {
        engine::Log::SetConsoleEnabled(false);
        // The process id keeps fuzzers running side by side out of each other's folder.
        const auto dir = std::filesystem::temp_directory_path() /
                         ("pf-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        pf::test::StartHeadlessEngine(dir);
        engine::Audio::InstallNull();
        // The folder is removed when the process ends normally.
        static const std::string path = dir.string();
        // atexit takes a plain function, so the lambda captures nothing and reads the static path.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        });
        return dir.string();
    }();
    return folder;
}

void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace pf::fuzz
