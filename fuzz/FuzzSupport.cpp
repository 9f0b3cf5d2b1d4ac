#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

namespace pf::fuzz {

const std::string& Setup(std::string_view target) {
    static const std::string folder = [target] {
        using namespace std::chrono;
        engine::Log::SetConsoleEnabled(false);
        engine::Clock::UseVirtual(system_clock::time_point(seconds(1772366400)));
        engine::Loop::Reset();
        engine::Application::Reset();
        engine::Http::SetOffline(true);
        engine::SceneManager::Install();
        engine::Tweens::Install();
        engine::Physics::Install();
        engine::AnimationSystem::Install();
        engine::Audio::InstallNull();
        const auto dir = std::filesystem::temp_directory_path() /
                         ("pf-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Application::SetPersistentDataPath(dir.string());
        // The folder goes with the process, however the run ends normally.
        static const std::string path = dir.string();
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
