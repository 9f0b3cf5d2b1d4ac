/*
 * Brings the engine's global state to a known start: clock, loop and application first, then the
 * systems, then the save folder and the preferences in it.
 */
#include "tests/support/HeadlessEngine.h"

#include <chrono>

#include "engine/animation/AnimationSystem.h"
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

namespace pf::test {

void StartHeadlessEngine(const std::filesystem::path& folder) {
    using namespace std::chrono;
    engine::Clock::UseVirtual(system_clock::time_point(seconds(1772366400)));
    engine::Loop::Reset();
    engine::Application::Reset();
    engine::Http::SetOffline(true);
    engine::SceneManager::Install();
    engine::Tweens::Install();
    engine::Physics::Install();
    engine::AnimationSystem::Install();
    // Drops tweens and scene objects left by an earlier start in the same process, so a caller
    // that did not clean up still begins empty.
    engine::Tweens::KillAll();
    engine::SceneManager::Instance().Reset();
    engine::Application::SetPersistentDataPath(folder.string());
    engine::Prefs::Open((folder / "prefs.json").string());
}

}  // namespace pf::test
