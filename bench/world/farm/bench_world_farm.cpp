// The farm world's own costs: one frame of world 0 with every parcel bought and every field
// being worked (the physics step and the per-frame work, no drawing; aim: under 0.5 ms), the
// same with its animals roaming, its trees growing and three hired workers at every barn (aim:
// under 0.5 ms), loading a world (aim: under 50 ms), one path query on a section of 24 open
// parcels (aim: under 5 us) and the catch-up of a day away over the seven worlds, three workers
// at every barn (aim: under 5 ms). The world runs in the farm scene with its game controller.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "actors/AnimalController.h"
#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "actors/SkinManager.h"
#include "actors/SkinsLoader.h"
#include "actors/WorkerController.h"
#include "bench/world/farm/HireWorkers.h"
#include "core/CoreTypes.h"
#include "core/CropInventory.h"
#include "core/GameController.h"
#include "core/GameControllerTypes.h"
#include "engine/device/AndroidSimulation.h"
#include "engine/device/MessageRouter.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "monetisation/SimulatedVornSdk.h"
#include "ui/MiniMapController.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "ui/UiTypes.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/Tree.h"
#include "world/ToolBox.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"
#include "world/WorldTypes.h"

using namespace engine;

namespace {

// A worker with its tool over a few cells of its field, every physics step.
class BenchWorker : public WorkerController {
public:
    Ref<Field> field;
    size_t next = 0;
    void FixedUpdate() override {
        Field* f = field.Get();
        if (!f || f->FieldCells.empty()) return;
        int worked = 0;
        for (size_t i = 0; i < f->FieldCells.size() && worked < 4; ++i) {
            FieldCell* c = f->FieldCells[(next + i) % f->FieldCells.size()].Get();
            if (c && c->CurrentState() == f->FieldState()) {
                c->Interact(gameObject());
                ++worked;
            }
        }
        if (worked == 0) next = (next + 4) % f->FieldCells.size();
    }
};

// The farm scene started on the shipped worlds, in the store channel "common" when everything
// is to be bought, on a fresh save.
WorldController* StartFarm(bool everything) {
    Log::Console().SetMin(LogLevel::Error);
    Clock::UseVirtual(std::chrono::system_clock::time_point(std::chrono::seconds(1772366400)));
    Loop::Reset();
    Application::SetHeadless(true);
    const auto folder = std::filesystem::temp_directory_path() / "pf-bench-world-farm";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Application::SetPersistentDataPath(folder.string());
    Prefs::Open((folder / "prefs.json").string());
    SceneManager::Install();
    Tweens::Install();
    Physics::Install();
    Resources::SetRoot(PF_DATA_DIR);
    MessageRouter::Install();
    AndroidSimulation::Install();
    SimulatedVornSdk::Install("stub");
    SimulatedVornSdk::Settings().channel = everything ? "common" : "";
    RegisterCoreTypes();
    RegisterGameControllerTypes();
    RegisterWorldTypes();
    ::RegisterUiTypes();
    SceneManager::Instance().Reset();

    auto& scenes = SceneManager::Instance();
    scenes.BeginBatch();
    auto* ui = GameObject::Create("Canvas")->AddComponent<UIController>();
    GameObject::Create("ToolBox", ui->transform())->AddComponent<ToolBox>();
    GameObject::Create("TutoManager", ui->transform())->AddComponent<TutoManager>();
    auto* map = GameObject::Create("MiniMap", ui->transform())->AddComponent<MiniMapController>();
    auto* player = GameObject::Create("Player")->AddComponent<PlayerController>();
    GameObject::Create("CameraRig")->AddComponent<CameraRig>();
    GameObject::Create("SkinManager")->AddComponent<SkinManager>()->gameObject()->AddComponent<SkinsLoader>();
    GameObject* worlds = SceneFile::InstantiateTemplate("WorldController");
    auto* game = GameObject::Create("GameController")->AddComponent<GameController>();
    game->Player = player;
    game->Minimap = map;
    scenes.EndBatch();
    Loop::Step(1.0 / 60.0);  // start-up loads world 0
    return worlds ? worlds->GetComponent<WorldController>() : nullptr;
}

void EndFarm() {
    SceneManager::Instance().Reset();
    WorldController::WorldIsInitialized = false;
    SimulatedVornSdk::Uninstall();
    Prefs::Close();
}

void BM_FrameOfWorld0Unlocked(benchmark::State& state) {
    WorldController* wc = StartFarm(true);
    // Arg 0: the player at the start, so only the sections around it are awake, as in play.
    // Arg 1: every section awake and kept so (no player to follow): every field of the world runs.
    if (state.range(0) == 1) {
        GameController::Instance()->Player = {};
        for (const auto& s : wc->Sections) s->SetAwake(true);
    }
    int workers = 0;
    for (const auto& f : wc->Fields)
        if (f && !f->FieldCells.empty()) {
            GameObject* go = GameObject::Create("Worker");
            go->AddComponent<BenchWorker>()->field = f;
            ++workers;
        }
    for (int i = 0; i < 10; ++i) Loop::Step(1.0 / 60.0);
    for (auto _ : state) Loop::Step(1.0 / 60.0);
    size_t cells = 0;
    for (const auto& f : wc->Fields) cells += f ? f->FieldCells.size() : 0;
    state.counters["parcels"] = static_cast<double>(wc->Parcels.size());
    state.counters["cells"] = static_cast<double>(cells);
    state.counters["workers"] = workers;
    int awake = 0;
    for (const auto& s : wc->Sections) awake += s && s->IsAwake();
    state.counters["awake_sections"] = awake;
    EndFarm();
}
BENCHMARK(BM_FrameOfWorld0Unlocked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every parcel bought, so every animal and tree of the world stands on its parcel, and every
// barn has its three workers hired, working their fields and carrying to the barn.
void BM_FrameOfWorld0AnimalsTreesAndWorkers(benchmark::State& state) {
    WorldController* wc = StartFarm(true);
    // Arg 0: the player at the start, the sections around it awake, as in play.
    // Arg 1: every section awake and kept so (no player to follow).
    if (state.range(0) == 1) {
        GameController::Instance()->Player = {};
        for (const auto& s : wc->Sections) s->SetAwake(true);
    }
    int animals = 0, trees = 0;
    for (const auto& p : wc->Parcels) {
        if (!p) continue;
        animals += p->Animal.Get() != nullptr;
        trees += p->Tree.Get() != nullptr;
    }
    const int workers = pf::bench::HireEveryWorker(*wc);
    for (int i = 0; i < 60; ++i) Loop::Step(1.0 / 60.0);
    for (auto _ : state) Loop::Step(1.0 / 60.0);
    int working = 0;
    for (WorkerController* w : SceneManager::Instance().FindObjectsOfType<WorkerController>()) working += w->IsRunning();
    state.counters["animals"] = animals;
    state.counters["trees"] = trees;
    state.counters["workers"] = workers;
    state.counters["workers_running"] = working;
    state.counters["aim_ms"] = 0.5;
    EndFarm();
}
BENCHMARK(BM_FrameOfWorld0AnimalsTreesAndWorkers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void LoadBench(benchmark::State& state, bool everything) {
    WorldController* wc = StartFarm(everything);  // the template is read once and kept, as in the game
    // The load alone: no player, so no section falls asleep after it.
    GameController::Instance()->Player = {};
    for (auto _ : state) {
        wc->ChangeWorld(static_cast<int>(state.range(0)));
        Loop::Step(1.0 / 60.0);
    }
    state.counters["parcels"] = static_cast<double>(wc->Parcels.size());
    EndFarm();
}

// A world as a new player finds it: the starting land bought.
void BM_LoadWorld(benchmark::State& state) { LoadBench(state, false); }
BENCHMARK(BM_LoadWorld)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

// A world with every parcel bought (every field's cells made).
void BM_LoadWorldEverythingBought(benchmark::State& state) { LoadBench(state, true); }
BENCHMARK(BM_LoadWorldEverythingBought)->Arg(0)->Unit(benchmark::kMillisecond);

// The section whose open parcels come nearest to 24, its barn's parcel and the open parcel the
// longest path from it leads to: a worker's longest trip.
struct Trip {
    WorldSection* section = nullptr;
    Parcel* from = nullptr;
    Parcel* to = nullptr;
    size_t steps = 0;
};

Trip LongestTripNear24(WorldController& wc) {
    Trip best;
    auto distance = [](size_t n) { return n > 24 ? n - 24 : 24 - n; };
    for (const auto& s : wc.Sections) {
        WorldSection* section = s.Get();
        Barn* barn = section ? section->SectionBarn() : nullptr;
        Parcel* from = barn ? barn->Parcel.Get() : nullptr;
        if (!from) continue;
        const size_t n = section->UnlockedParcels().size();
        if (best.section && distance(n) >= distance(best.section->UnlockedParcels().size())) continue;
        Trip trip{section, from, nullptr, 0};
        for (const auto& p : section->UnlockedParcels())
            if (Parcel* to = p.Get())
                if (auto path = from->FindPathTo(*to); path && path->size() > trip.steps) {
                    trip.to = to;
                    trip.steps = path->size();
                }
        if (trip.to) best = trip;
    }
    return best;
}

// Arg 0: a fresh search (the cache cleared, as after a parcel joins); arg 1: the cached source.
void BM_PathQueryOn24ParcelSection(benchmark::State& state) {
    WorldController* wc = StartFarm(true);
    const Trip trip = wc ? LongestTripNear24(*wc) : Trip{};
    if (!trip.to) {
        state.SkipWithError("no section with a barn and a path from it");
        EndFarm();
        return;
    }
    const bool fresh = state.range(0) == 0;
    size_t steps = 0;
    for (auto _ : state) {
        if (fresh) trip.section->PathFindingCache().clear();
        auto path = trip.from->FindPathTo(*trip.to);
        steps = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["parcels"] = static_cast<double>(trip.section->UnlockedParcels().size());
    state.counters["path_parcels"] = static_cast<double>(steps);
    state.counters["aim_us"] = 5;
    EndFarm();
}
BENCHMARK(BM_PathQueryOn24ParcelSection)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The game comes back after a day in the background: every section of the world catches up
// (capped at two hours), each world in turn with everything bought and three workers at every
// barn; the stocks start empty. Only the catch-up is timed, summed over the seven worlds.
void BM_IdleCatchUpOfADayOverSevenWorlds(benchmark::State& state) {
    WorldController* wc = StartFarm(true);
    if (!wc) {
        state.SkipWithError("the farm scene has no world controller");
        EndFarm();
        return;
    }
    GameController::Instance()->Player = {};
    double best = 1e9;
    int workers = 0, sections = 0;
    long long stocked = 0;
    for (auto _ : state) {
        double seconds = 0;
        workers = sections = 0;
        stocked = 0;
        for (int w = 0; w < WorldController::NB_ISLANDS; ++w) {
            wc->ChangeWorld(w);
            Loop::Step(1.0 / 60.0);
            workers += pf::bench::HireEveryWorker(*wc);
            for (const auto& s : wc->Sections) {
                Barn* barn = s ? s->SectionBarn() : nullptr;
                if (!barn) continue;
                CropInventory empty;
                for (const auto& [crop, count] : barn->PurseDico()) empty.Set(crop, 0);
                barn->SetPurseDico(empty);
            }
            wc->OnApplicationPause(true);
            Clock::Advance(24 * 3600.0);
            const auto start = std::chrono::steady_clock::now();
            wc->OnApplicationPause(false);
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            sections += static_cast<int>(wc->Sections.size());
            for (const auto& s : wc->Sections)
                if (Barn* barn = s ? s->SectionBarn() : nullptr)
                    for (const auto& [crop, count] : barn->PurseDico()) stocked += count;
        }
        state.SetIterationTime(seconds);
        best = std::min(best, seconds * 1e3);
    }
    state.counters["best_ms"] = best;
    state.counters["sections"] = sections;
    state.counters["workers"] = workers;
    state.counters["units_credited"] = static_cast<double>(stocked);
    state.counters["aim_ms"] = 5;
    EndFarm();
}
BENCHMARK(BM_IdleCatchUpOfADayOverSevenWorlds)->Unit(benchmark::kMillisecond)->Iterations(10)->UseManualTime();

}  // namespace
