// The farmer's costs in the first scene of the game, world 0 loaded: one physics step of the
// player (all its stages: movement, ground check, touches, tool area, proposals, work) while it
// walks a field at work among the world's colliders (aim: under 20 us), and one whole frame
// with the farmer walking under a held drag (no drawing; aim: under 0.3 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "actors/PlayerController.h"
#include "core/GameTypes.h"
#include "core/GameController.h"
#include "core/ScriptTypes.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/device/AndroidSimulation.h"
#include "engine/device/MessageRouter.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Screen.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "monetisation/SimulatedVornSdk.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using namespace engine;

namespace {

constexpr float kDpi = 100;
const Vector2 kCentre{270, 480};

std::shared_ptr<ScriptedInputSource> touches;

// The first scene on a fresh save, on the virtual clock, with scripted touches.
PlayerController* StartMain() {
    Log::Console().SetMin(LogLevel::Error);
    Clock::UseVirtual(std::chrono::system_clock::time_point(std::chrono::seconds(1772366400)));
    Loop::Reset();
    Application::SetHeadless(true);
    const auto folder = std::filesystem::temp_directory_path() / "pf-bench-actors-play";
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
    Input::Reset();
    touches = std::make_shared<ScriptedInputSource>();
    Input::SetSource(touches);
    Input::Install();
    Screen::SetDpi(kDpi);
    auto& scenes = SceneManager::Instance();
    scenes.Reset();
    scenes.SetBuildScenes({"Main"});
    scenes.LoadSceneNow("Main");
    for (int i = 0; i < 3; ++i) Loop::Step(1.0 / 60.0);
    GameController* game = GameController::Instance();
    return game ? game->Player.Get() : nullptr;
}

void EndMain() {
    Input::Reset();
    Input::SetSource(nullptr);
    touches.reset();
    SceneManager::Instance().Reset();
    WorldController::WorldIsInitialized = false;
    SimulatedVornSdk::Uninstall();
    Audio::Reset();
    Prefs::Close();
}

// Holds the stick `inches` off the press point from the next frame on.
void Hold(const Vector2& inches) {
    const int next = Time::FrameCount() + 1;
    touches->TouchDown(next, 0, kCentre);
    touches->TouchMove(next + 1, 0, kCentre + inches * kDpi);
    Loop::Step(1.0 / 60.0);
    Loop::Step(1.0 / 60.0);
}

// The farmer's own physics step, reached as the frame reaches it (the call is the farmer's,
// not open to other callers).
struct FarmerStep : PlayerController {
    static constexpr auto Run = &FarmerStep::FixedUpdate;
};

void BM_PlayerPhysicsStep(benchmark::State& state) {
    PlayerController* farmer = StartMain();
    WorldController* worlds = WorldController::Instance();
    Field* field = worlds ? worlds->GetParcelAtIndex(1, -2)->Field.Get() : nullptr;
    if (!farmer || !field) {
        state.SkipWithError("the first scene has no farmer or no first field");
        EndMain();
        return;
    }
    // On the first field's bottom row with the seed bag, walking along it at work.
    const Vector3 rowStart{7.5f, 0, -10};
    farmer->transform()->SetPosition(rowStart);
    Hold({1, 0});
    for (int i = 0; i < 5; ++i) Loop::Step(1.0 / 60.0);
    int n = 0;
    for (auto _ : state) {
        (farmer->*FarmerStep::Run)();
        if (++n % 60 == 0) farmer->transform()->SetPosition(rowStart);
    }
    state.counters["working"] = farmer->IsWorking();
    state.counters["aim_us"] = 20;
    EndMain();
}
BENCHMARK(BM_PlayerPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_FrameOfWorld0WithTheFarmerWalking(benchmark::State& state) {
    PlayerController* farmer = StartMain();
    if (!farmer) {
        state.SkipWithError("the first scene has no farmer");
        EndMain();
        return;
    }
    // Back and forth between the start and the merchant's parcel, turning every two seconds.
    Hold({1, 0.3f});
    int n = 0;
    float way = 1;
    for (auto _ : state) {
        if (++n % 120 == 0) {
            way = -way;
            touches->TouchMove(Time::FrameCount() + 1, 0, kCentre + Vector2(way, 0.3f * way) * kDpi);
        }
        Loop::Step(1.0 / 60.0);
    }
    state.counters["moving"] = farmer->IsMoving();
    state.counters["aim_ms"] = 0.3;
    EndMain();
}
BENCHMARK(BM_FrameOfWorld0WithTheFarmerWalking)->Unit(benchmark::kMillisecond);

}  // namespace
