// Script hooks in the first scene, world 0 loaded: a whole frame (no drawing) with 100 objects
// each carrying a trivial per-frame script hook, beside the same frame with the hooks written
// in C++ and with none; and the 100 hooks' calls alone, script against C++ (aim: the script
// hooks under 0.1 ms in all).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/FirstScene.h"
#include "engine/log/Log.h"
#include "engine/loop/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "monetisation/SimulatedVornSdk.h"
#include "script/config/ScriptHook.h"
#include "script/interpreter/Script.h"
#include "world/WorldController.h"

using namespace engine;

namespace {

constexpr int kHooks = 100;

// The C++ hook: what the script hook does, written as a behaviour.
int gCppTicks = 0;
class CppTicker : public Behaviour {
public:
    // A call of its own, as the frame makes it (not folded into the loop that calls it).
    [[gnu::noinline]] void Tick() { benchmark::DoNotOptimize(++gCppTicks); }

private:
    void Update() override { Tick(); }
};

void StartMain() { pf::bench::StartFirstScene("pf-bench-script-config"); }
void EndMain() { pf::bench::EndFirstScene(); }

enum Kind { None = 0, Script = 1, Cpp = 2 };

// 100 objects "Hooked0".."Hooked99", each with its hook of the kind asked for.
void AddHooks(Kind kind, std::vector<VeskScript::ScriptHook*>* scriptHooks = nullptr,
              std::vector<CppTicker*>* cppHooks = nullptr) {
    if (kind == Script) VeskScript::Script("var ticks = 0; function tick = (GameObject g) => { ticks = ticks + 1; };").Run();
    for (int i = 0; i < kHooks; ++i) {
        std::string name = "Hooked" + std::to_string(i);
        GameObject* go = GameObject::Create(name);
        if (kind == Script) {
            VeskScript::Script("ScriptHook.SetHook(@" + name + ", \"Update\", tick);").Run();
            if (scriptHooks) scriptHooks->push_back(go->GetComponent<VeskScript::ScriptHook>());
        } else if (kind == Cpp) {
            auto* t = go->AddComponent<CppTicker>();
            if (cppHooks) cppHooks->push_back(t);
        }
    }
}

void BM_FrameOfWorld0WithHundredHooks(benchmark::State& state) {
    StartMain();
    if (!WorldController::Instance()) {
        state.SkipWithError("the first scene has no world");
        EndMain();
        return;
    }
    AddHooks(static_cast<Kind>(state.range(0)));
    for (int i = 0; i < 10; ++i) Loop::Step(1.0 / 60.0);
    for (auto _ : state) Loop::Step(1.0 / 60.0);
    state.SetLabel(state.range(0) == None ? "no hooks" : state.range(0) == Script ? "script hooks" : "C++ hooks");
    EndMain();
}
BENCHMARK(BM_FrameOfWorld0WithHundredHooks)->Arg(None)->Arg(Script)->Arg(Cpp)->Unit(benchmark::kMicrosecond);

// The 100 hooks' calls alone, as the frame makes them.
void BM_HundredHookCalls(benchmark::State& state) {
    StartMain();
    std::vector<VeskScript::ScriptHook*> scriptHooks;
    std::vector<CppTicker*> cppHooks;
    const Kind kind = static_cast<Kind>(state.range(0));
    AddHooks(kind, &scriptHooks, &cppHooks);
    for (auto _ : state) {
        if (kind == Script)
            for (auto* h : scriptHooks) h->CallEvent();
        else
            for (auto* h : cppHooks) h->Tick();
        benchmark::ClobberMemory();
    }
    state.SetLabel(kind == Script ? "script hooks" : "C++ hooks");
    state.counters["aim_ms"] = 0.1;
    EndMain();
}
BENCHMARK(BM_HundredHookCalls)->Arg(Script)->Arg(Cpp)->Unit(benchmark::kMicrosecond);

}  // namespace
