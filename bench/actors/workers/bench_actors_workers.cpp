// One frame of world 0 in the game's first scene, every parcel bought and three workers hired
// at every barn, game logic and physics, no drawing (aim: under 0.3 ms). The barns are given
// room enough never to fill, so the workers keep walking, farming and unloading throughout.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "actors/WorkerController.h"
#include "bench/engine/game/HeadlessGame.h"
#include "bench/world/farm/HireWorkers.h"
#include "core/GameController.h"
#include "engine/loop/Loop.h"
#include "engine/scene/SceneManager.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrameAimMs = 0.3;

void Frames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Loop::Step(1.0 / 60.0);
}

// The game on a fresh save, world 0 bought whole and its workers hired; started once.
WorldController* StartedWithWorkers(int& hired) {
    static int workers = 0;
    static WorldController* const worlds = []() -> WorldController* {
        const fs::path dir = fs::temp_directory_path() / ("pf-bench-workers-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!pf::bench::StartHeadlessGame(dir.string())) return nullptr;
        WorldController* wc = WorldController::Instance();
        GameController* game = GameController::Instance();
        if (!wc || !game) return nullptr;
        game->BarnMinCapacity = game->BarnMaxCapacity = 1000000000;
        wc->UnlockAll();
        Frames(180);  // the barns are set up at the end of their parcels' unlock show
        workers = pf::bench::HireEveryWorker(*wc);
        return wc;
    }();
    hired = workers;
    return worlds;
}

void BM_FrameOfWorld0WithThreeWorkersAtEveryBarn(benchmark::State& state) {
    int hired = 0;
    WorldController* wc = StartedWithWorkers(hired);
    if (!wc) {
        state.SkipWithError("the game did not start or has no world controller");
        return;
    }
    // Arg 0: the farmer at the start, so only the sections around it are awake, as in play.
    // Arg 1: every section awake (the farmer stays in its section, so they stay so).
    if (state.range(0) == 1)
        for (const auto& s : wc->Sections)
            if (WorldSection* section = s.Get()) section->SetAwake(true);
    Frames(600);  // ten seconds: the workers are out at their fields
    for (auto _ : state) engine::Loop::Step(1.0 / 60.0);
    int working = 0, walking = 0, awake = 0;
    for (const auto& s : wc->Sections) {
        WorldSection* section = s.Get();
        if (!section || !section->IsAwake()) continue;
        ++awake;
        if (Barn* barn = section->SectionBarn())
            for (const auto& w : barn->Workers) {
                const WorkerController* worker = w.Get();
                if (!worker || !worker->isActiveAndEnabled()) continue;
                working += worker->State == WorkerController::StateMachine::Cultivating;
                walking += worker->State == WorkerController::StateMachine::JoiningField ||
                           worker->State == WorkerController::StateMachine::JoiningBarn;
            }
    }
    state.counters["workers"] = hired;
    state.counters["awake_sections"] = awake;
    state.counters["cultivating"] = working;
    state.counters["walking"] = walking;
    state.counters["behaviours"] = engine::SceneManager::Instance().RunningBehaviourCount();
    state.counters["aim_ms"] = kFrameAimMs;
}
BENCHMARK(BM_FrameOfWorld0WithThreeWorkersAtEveryBarn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
