// Cost of one tween update with 10,000 running tweens, and the allocations it makes (none once
// running: the records are pooled and nothing is copied per frame), beside two plain loops
// measured in the same run and timed the same way (best_us, the best of twenty runs of fifty
// updates, is the figure the ratios use):
// - plain_loop_us, the reference of the aim (under three times it): the same animation by hand,
//   10,000 virtual calls, each advancing its own time, easing it and writing the value through
//   its setter (a float through a std::function, a position through Transform::SetPosition);
// - trivial_loop_us, for scale: 10,000 virtual calls that each add to a number, the reference
//   of the per-object frame benchmarks (no easing, no setter, no transform).
// The label printed with each says what the reference loop does.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/engine/PlainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Easing.h"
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

constexpr double kAimRatio = 3.0;

// Back and forth over `duration`, eased, as a yoyo loop does.
float Yoyo(float& time, float duration, float dt, Ease ease) {
    time += dt;
    if (time >= 2 * duration) time -= 2 * duration;
    float u = time / duration;
    return Easing::Evaluate(ease, u > 1 ? 2 - u : u);
}

struct HandFloat : pf::bench::PlainBase {
    float time = 0, duration = 1;
    std::function<void(float)> setter;
    void Update(float dt) override { setter(Yoyo(time, duration, dt, Ease::InOutQuad)); }
};

struct HandMove : pf::bench::PlainBase {
    Transform* target = nullptr;
    Vector3 from, to;
    float time = 0, duration = 1;
    void Update(float dt) override {
        target->SetPosition(Vector3::LerpUnclamped(from, to, Yoyo(time, duration, dt, Ease::OutQuad)));
    }
};

void Run(benchmark::State& state, const std::vector<std::unique_ptr<pf::bench::PlainBase>>& byHand,
         const char* reference = "") {
    Tweens::Update(kFrame, kFrame);  // the new tweens start
    long before = g_allocations.load();
    for (auto _ : state) Tweens::Update(kFrame, kFrame);
    long allocations = g_allocations.load() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    const double seconds = pf::bench::BestSecondsPerCall([] { Tweens::Update(kFrame, kFrame); });
    state.counters["best_us"] = seconds * 1e6;
    const int tweens = Tweens::ActiveCount();
    state.counters["tweens"] = static_cast<double>(tweens);
    if (!byHand.empty()) {
        pf::bench::ReportAgainstPlainLoop(state, seconds, pf::bench::BestSecondsPerPass(byHand, kFrame), kAimRatio);
        const double trivial = pf::bench::PlainLoopSeconds<sizeof(HandMove)>(kTweens);
        state.counters["trivial_loop_us"] = trivial * 1e6;
        state.counters["ratio_to_trivial"] = trivial > 0 ? seconds / trivial : 0;
        state.SetLabel(reference);
    }
    Tweens::KillAll();
    Tweens::Update(0, 0);
}

void BM_UpdateFloatTweens(benchmark::State& state) {
    static std::vector<float> values(kTweens), byHandValues(kTweens);
    std::vector<std::unique_ptr<pf::bench::PlainBase>> byHand;
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        const float duration = 2.0f + static_cast<float>(i % 7);
        Tweens::Float(0, 1, duration, [v](float x) { *v = x; })
            .SetLoops(-1, LoopType::Yoyo)
            .SetEase(Ease::InOutQuad);
        auto h = std::make_unique<HandFloat>();
        h->duration = duration;
        h->setter = [v = &byHandValues[static_cast<size_t>(i)]](float x) { *v = x; };
        byHand.push_back(std::move(h));
    }
    Run(state, byHand, "reference: by hand, time+yoyo+InOutQuad+std::function setter per object");
}
BENCHMARK(BM_UpdateFloatTweens)->Unit(benchmark::kMicrosecond);

void BM_UpdateMoveTweens(benchmark::State& state) {
    SceneManager::Instance().Reset();
    std::vector<Transform*> boxes;
    for (int i = 0; i < kTweens; ++i) boxes.push_back(GameObject::Create("box")->transform());
    std::vector<std::unique_ptr<pf::bench::PlainBase>> byHand;
    for (int i = 0; i < kTweens; ++i) {
        const Vector3 to(static_cast<float>(i % 100), 1, 2);
        TransformTweens::Move(boxes[static_cast<size_t>(i)], to, 3.0f)
            .SetLoops(-1, LoopType::Yoyo)
            .SetLink(boxes[static_cast<size_t>(i)]->gameObject());
        auto h = std::make_unique<HandMove>();
        h->target = GameObject::Create("by hand")->transform();
        h->to = to;
        h->duration = 3.0f;
        byHand.push_back(std::move(h));
    }
    Run(state, byHand, "reference: by hand, time+yoyo+OutQuad+lerp+Transform::SetPosition per object");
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
    Run(state, {});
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
