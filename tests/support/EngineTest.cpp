/*
 * Starts a headless engine before each test and clears it afterwards, and moves its time by whole
 * frames. SetUp makes the temp folder through TempDir and hands it to the engine, and TearDown
 * deletes it only after the tweens, the scene and the preferences are done with.
 */
#include "tests/support/EngineTest.h"

#include <random>

#include "engine/loop/Loop.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "tests/support/HeadlessEngine.h"

namespace pf::test {

void EngineTest::SetUp() { StartHeadlessEngine(TempDir()); }

void EngineTest::TearDown() {
    engine::Tweens::KillAll();
    engine::SceneManager::Instance().Reset();
    engine::Prefs::Close();
    if (!_temp.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_temp, ec);
    }
}

void EngineTest::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine::Loop::Step(dt);
}

bool EngineTest::StepWhile(const std::function<bool()>& pending, double seconds) {
    // The limit is counted in Step's default frames and cut to a whole number: 0.5 s allows 30
    // frames, and less than 1/60 s allows none.
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && pending(); ++i) Step();
    return !pending();
}

void EngineTest::RunFor(double seconds, double dt) { engine::Loop::RunFor(seconds, dt); }

const std::filesystem::path& EngineTest::TempDir() {
    if (_temp.empty()) {
        std::random_device rd;
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
        // Parameterised tests have slashes in their names, which would nest folders.
        for (char& c : name)
            if (c == '/') c = '_';
        _temp = std::filesystem::temp_directory_path() / ("pf-" + name + "-" + std::to_string(rd()));
        std::filesystem::create_directories(_temp);
    }
    return _temp;
}

}  // namespace pf::test
