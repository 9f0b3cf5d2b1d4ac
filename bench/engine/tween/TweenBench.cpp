// Cost of one tween update with 10,000 running tweens, and the allocations it makes (none once
// running: the records are pooled and nothing is copied per frame).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counting replacements of the global allocation functions (the compiler cannot see that the
// pair matches once they are replaced).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {
constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;

void Run(benchmark::State& state) {
    Tweens::Update(kFrame, kFrame);  // the new tweens start
    long before = g_allocations.load();
    long frames = 0;
    for (auto _ : state) {
        Tweens::Update(kFrame, kFrame);
        ++frames;
    }
    long allocations = g_allocations.load() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    Tweens::KillAll();
    Tweens::Update(0, 0);
}

void BM_UpdateFloatTweens(benchmark::State& state) {
    static std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Tweens::Float(0, 1, 2.0f + static_cast<float>(i % 7), [v](float x) { *v = x; })
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutQuad);
    }
    Run(state);
}
BENCHMARK(BM_UpdateFloatTweens)->Unit(benchmark::kMicrosecond);

void BM_UpdateMoveTweens(benchmark::State& state) {
    SceneManager::Instance().Reset();
    std::vector<Transform*> boxes;
    for (int i = 0; i < kTweens; ++i) boxes.push_back(GameObject::Create("box")->transform());
    for (int i = 0; i < kTweens; ++i)
        TransformTweens::Move(boxes[static_cast<size_t>(i)], {static_cast<float>(i % 100), 1, 2}, 3.0f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(boxes[static_cast<size_t>(i)]->gameObject());
    Run(state);
    SceneManager::Instance().Reset();
}
BENCHMARK(BM_UpdateMoveTweens)->Unit(benchmark::kMicrosecond);

void BM_UpdateSequences(benchmark::State& state) {
    // The drops' bounce: four hops and a straight run, a sequence each (1,000 of them).
    SceneManager::Instance().Reset();
    for (int i = 0; i < kTweens / 10; ++i) {
        Transform* t = GameObject::Create("drop")->transform();
        auto seq = Sequence::Create();
        seq.Append(TransformTweens::MoveY(t, 2, 0.3f))
            .Append(TransformTweens::MoveY(t, 0, 0.3f))
            .Append(TransformTweens::MoveY(t, 1, 0.2f))
            .Append(TransformTweens::MoveY(t, 0, 0.2f))
            .Insert(0, TransformTweens::MoveX(t, 3, 1.0f));
        seq.SetLoops(-1).SetLink(t->gameObject());
    }
    Run(state);
    SceneManager::Instance().Reset();
}
BENCHMARK(BM_UpdateSequences)->Unit(benchmark::kMicrosecond);

void BM_CreateAndFinishDelayedCalls(benchmark::State& state) {
    // Pool reuse: a thousand short-lived calls made and finished each frame.
    int fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) Tweens::DelayedCall(0, [&fired] { ++fired; });
        Tweens::Update(kFrame, kFrame);
    }
    benchmark::DoNotOptimize(fired);
    Tweens::KillAll();
    Tweens::Update(0, 0);
}
BENCHMARK(BM_CreateAndFinishDelayedCalls)->Unit(benchmark::kMicrosecond);
}  // namespace
