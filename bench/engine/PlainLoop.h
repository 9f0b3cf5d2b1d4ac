#pragma once
// The reference the per-object frame benchmarks are measured against, in the same run: a plain
// loop of virtual calls over objects made one by one, each adding to a number it holds. The
// programs that use it are built without speculative devirtualisation (see CMakeLists.txt), so
// the loop's calls stay real indirect calls, as the engine's are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace pf::bench {

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};

// Bytes: the size of each object, so the loop touches as much memory as the objects it stands
// for.
template <std::size_t Bytes>
struct PlainObject : PlainBase {
    char body[Bytes > sizeof(void*) + sizeof(float) ? Bytes - sizeof(void*) - sizeof(float) : 1];
    float value = 0;
    void Update() override { value += 1.0f; }
};

// Seconds for one pass over n objects: the best of a few timed runs.
template <std::size_t Bytes>
double PlainLoopSeconds(int n) {
    std::vector<std::unique_ptr<PlainBase>> owned;
    std::vector<PlainBase*> list;
    for (int i = 0; i < n; ++i) {
        owned.push_back(std::make_unique<PlainObject<Bytes>>());
        list.push_back(owned.back().get());
    }
    constexpr int kPasses = 100;
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
        auto start = std::chrono::steady_clock::now();
        for (int p = 0; p < kPasses; ++p) {
            for (PlainBase* o : list) o->Update();
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kPasses);
    }
    return best;
}

// Times the benchmark's loop itself, for a ratio printed beside the reference.
template <typename F>
double TimedSecondsPerIteration(benchmark::State& state, F&& body) {
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return state.iterations() ? s / static_cast<double>(state.iterations()) : 0;
}

// Prints the figure beside its reference and the ratio, with the aim.
inline void ReportAgainstPlainLoop(benchmark::State& state, double seconds, double plainSeconds, double aimRatio) {
    state.counters["plain_loop_us"] = plainSeconds * 1e6;
    state.counters["ratio"] = plainSeconds > 0 ? seconds / plainSeconds : 0;
    state.counters["aim_ratio"] = aimRatio;
}

}  // namespace pf::bench
