// The farmer's costs in the first scene of the game, world 0 loaded: one physics step of the
// player (all its stages: movement, ground check, touches, tool area, proposals, work) while it
// walks a field at work among the world's colliders (aim: under 20 us), and one whole frame
// with the farmer walking under a held drag (no drawing; aim: under 0.3 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "actors/PlayerController.h"
#include "bench/support/FirstScene.h"
#include "core/GameController.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/log/Log.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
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
    pf::bench::StartEngine("pf-bench-actors-play");
    Input::Reset();
    touches = std::make_shared<ScriptedInputSource>();
    Input::SetSource(touches);
    Input::Install();
    Screen::SetDpi(kDpi);
    pf::bench::LoadFirstScene();
    GameController* game = GameController::Instance();
    return game ? game->Player.Get() : nullptr;
}

void EndMain() {
    Input::Reset();
    Input::SetSource(nullptr);
    touches.reset();
    pf::bench::EndFirstScene();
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
