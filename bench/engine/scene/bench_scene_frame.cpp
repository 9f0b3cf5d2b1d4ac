// Cost of one frame of a scene of 10,000 active objects, each with one trivial per-frame
// component, beside a plain loop of the same 10,000 virtual calls measured in the same run
// (aim: the frame under twice the plain loop).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/engine/PlainLoop.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
public:
    float Angle = 0;

private:
    void Update() override { Angle += 1.0f; }
};

void BM_FrameOf10000Objects(benchmark::State& state) {
    Clock::UseVirtual(std::chrono::system_clock::time_point{});
    Loop::Reset();
    SceneManager::Install();
    SceneManager::Instance().Reset();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("Obj")->AddComponent<Spinner>();
    Loop::Step(1.0 / 60.0);  // starts
    double frame = pf::bench::LoopThenBestSeconds(state, [] { Loop::Step(1.0 / 60.0); });
    pf::bench::ReportAgainstPlainLoop(state, frame, pf::bench::PlainLoopSeconds<sizeof(Spinner)>(n), 2.0);
    state.counters["objects"] = n;
    SceneManager::Instance().Reset();
}
BENCHMARK(BM_FrameOf10000Objects)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
