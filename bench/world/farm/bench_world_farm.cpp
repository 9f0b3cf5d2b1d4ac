// The farm world's own costs: one frame of world 0 with every parcel bought and every field
// being worked (the physics step and the per-frame work, no drawing; aim: under 0.5 ms), and
// loading a world (aim: under 50 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/FarmSave.h"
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
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/IFieldActor.h"
#include "world/WorldController.h"
#include "world/WorldHooks.h"
#include "world/WorldSection.h"
#include "world/WorldTypes.h"

using namespace engine;

namespace {

// A worker with its tool over a few cells of its field, every physics step.
class Worker : public Behaviour, public IFieldActor {
public:
    Ref<Field> field;
    int purse = 0;
    size_t next = 0;
    bool IsPlayer() const override { return false; }
    bool IsWorker() const override { return true; }
    void IncreasePurseQuantity(int amount) override { purse += amount; }
    void OnDropAddedToPurse() override {}
    Transform* CollectRoot() const override { return transform(); }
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

std::shared_ptr<FarmSave> g_save;

void SetUpEngine() {
    Log::Console().SetMin(LogLevel::Error);
    Clock::UseVirtual(std::chrono::system_clock::time_point(std::chrono::seconds(1772366400)));
    Loop::Reset();
    Application::SetHeadless(true);
    SceneManager::Install();
    Tweens::Install();
    Physics::Install();
    Resources::SetRoot(PF_DATA_DIR);
    RegisterWorldTypes();
    WorldHooks::Reset();
    g_save = std::make_shared<FarmSave>();
    g_save->GetWorldSave(WorldController::NB_ISLANDS - 1, true);
    WorldHooks::GameSave = [] { return g_save; };
    WorldHooks::IsGameInitialized = [] { return true; };
    WorldHooks::SaveGame = [] {};
    SceneManager::Instance().Reset();
}

WorldController* MakeController() {
    GameObject* go = SceneFile::InstantiateTemplate("WorldController");
    return go ? go->GetComponent<WorldController>() : nullptr;
}

void BM_FrameOfWorld0Unlocked(benchmark::State& state) {
    SetUpEngine();
    WorldHooks::IsCommonChannel = [] { return true; };
    WorldController* wc = MakeController();
    wc->LoadWorld(0);
    // Arg 0: the player at the start, so only the sections around it are awake, as in play.
    // Arg 1: no player, so no section is put to sleep: every field of the world runs.
    if (state.range(0) == 0) WorldHooks::PlayerPosition = [] { return std::optional<Vector3>(Vector3(3, 0, -15)); };
    int workers = 0;
    for (const auto& f : wc->Fields)
        if (f && !f->FieldCells.empty()) {
            GameObject* go = GameObject::Create("Worker");
            go->AddComponent<Worker>()->field = f;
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
    SceneManager::Instance().Reset();
    WorldHooks::Reset();
}
BENCHMARK(BM_FrameOfWorld0Unlocked)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void LoadBench(benchmark::State& state, bool everything) {
    SetUpEngine();
    WorldHooks::IsCommonChannel = [everything] { return everything; };
    WorldController* wc = MakeController();
    wc->LoadWorld(0);  // the template is read once and kept, as in the game
    for (auto _ : state) {
        wc->ChangeWorld(static_cast<int>(state.range(0)));
        Loop::Step(1.0 / 60.0);
    }
    state.counters["parcels"] = static_cast<double>(wc->Parcels.size());
    SceneManager::Instance().Reset();
    WorldHooks::Reset();
}

// A world as a new player finds it: the starting land bought.
void BM_LoadWorld(benchmark::State& state) { LoadBench(state, false); }
BENCHMARK(BM_LoadWorld)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

// A world with every parcel bought (every field's cells made).
void BM_LoadWorldEverythingBought(benchmark::State& state) { LoadBench(state, true); }
BENCHMARK(BM_LoadWorldEverythingBought)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
