#pragma once
// The references the per-object frame benchmarks are measured against, in the same run: plain
// loops of virtual calls over objects made one by one. The programs that use them are built
// without speculative devirtualisation (see CMakeLists.txt), so the loops' calls stay real
// indirect calls, as the engine's are.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace pf::bench {

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update(float dt) = 0;
};

// A trivial per-frame call: adds to a number it holds. Bytes: the object's size, so the loop
// touches as much memory as the components it stands for.
template <std::size_t Bytes>
struct PlainObject : PlainBase {
    char body[Bytes > sizeof(void*) + sizeof(float) ? Bytes - sizeof(void*) - sizeof(float) : 1];
    float value = 0;
    void Update(float) override { value += 1.0f; }
};

// Seconds for one call of `pass`: the best of a few timed runs of many calls. The engine's side
// of a comparison is timed this way too, so both sides are the same statistic.
template <typename F>
double BestSecondsPerCall(F&& pass) {
    constexpr int kPasses = 50;
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
        auto start = std::chrono::steady_clock::now();
        for (int p = 0; p < kPasses; ++p) {
            pass();
            benchmark::ClobberMemory();
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kPasses);
    }
    return best;
}

// Seconds for one pass over the objects.
inline double BestSecondsPerPass(const std::vector<std::unique_ptr<PlainBase>>& objects, float dt) {
    std::vector<PlainBase*> list;
    for (const auto& o : objects) list.push_back(o.get());
    return BestSecondsPerCall([&] {
        for (PlainBase* o : list) o->Update(dt);
    });
}

template <std::size_t Bytes>
double PlainLoopSeconds(int n) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < n; ++i) objects.push_back(std::make_unique<PlainObject<Bytes>>());
    return BestSecondsPerPass(objects, 0.0f);
}

// Runs the benchmark's loop, then times `body` as the references are timed, for a ratio of the
// same statistic printed beside the reference.
template <typename F>
double LoopThenBestSeconds(benchmark::State& state, F&& body) {
    for (auto _ : state) body();
    return BestSecondsPerCall(body);
}

// Prints the figure beside its reference and the ratio, with the aim.
inline void ReportAgainstPlainLoop(benchmark::State& state, double seconds, double plainSeconds, double aimRatio) {
    state.counters["plain_loop_us"] = plainSeconds * 1e6;
    state.counters["ratio"] = plainSeconds > 0 ? seconds / plainSeconds : 0;
    state.counters["aim_ratio"] = aimRatio;
}

}  // namespace pf::bench
