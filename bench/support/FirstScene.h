#pragma once
// The game's first scene on a fresh save, in a headless engine on the virtual clock, for the
// benchmarks that measure or play it frame by frame: the engine's systems, the game's types and
// the simulated SDK's "demo" profile, then three frames of start-up.
#include <chrono>
#include <filesystem>
#include <string>

#include "core/GameTypes.h"
#include "core/ScriptTypes.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/device/AndroidSimulation.h"
#include "engine/device/MessageRouter.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "monetisation/SimulatedVornSdk.h"
#include "world/WorldController.h"

namespace pf::bench {

// The engine and the game's types, with the save and preferences in a fresh folder of that name
// in the temporary folder; the first scene is not loaded yet.
inline void StartEngine(const std::string& folderName) {
    using namespace engine;
    Log::Console().SetMin(LogLevel::Error);
    Clock::UseVirtual(std::chrono::system_clock::time_point(std::chrono::seconds(1772366400)));
    Loop::Reset();
    Application::SetHeadless(true);
    const auto folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Application::SetPersistentDataPath(folder.string());
    Prefs::Open((folder / "prefs.json").string());
    SceneManager::Install();
    Tweens::Install();
    Physics::Install();
    AnimationSystem::Install();
    Resources::SetRoot(PF_DATA_DIR);
    Audio::InstallNull();
    RegisterAudioTypes();
    MessageRouter::Install();
    AndroidSimulation::Install();
    SimulatedVornSdk::Install("demo");
    RegisterGameTypes();
    RegisterScriptGameTypes();
}

// The first scene and its first frames.
inline void LoadFirstScene() {
    auto& scenes = engine::SceneManager::Instance();
    scenes.Reset();
    scenes.SetBuildScenes({"Main"});
    scenes.LoadSceneNow("Main");
    for (int i = 0; i < 3; ++i) engine::Loop::Step(1.0 / 60.0);
}

inline void StartFirstScene(const std::string& folderName) {
    StartEngine(folderName);
    LoadFirstScene();
}

inline void EndFirstScene() {
    engine::SceneManager::Instance().Reset();
    WorldController::WorldIsInitialized = false;
    SimulatedVornSdk::Uninstall();
    engine::Audio::Reset();
    engine::Prefs::Close();
}

}  // namespace pf::bench
