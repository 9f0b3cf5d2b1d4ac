// Physics queries among a farm's worth of colliders: 5,000 spheres, boxes and capsules spread
// over 300 by 300 units. The figure to watch is sphere overlaps of radius 1.25 (the player's
// touch) per second, printed as queries_per_second; the aim is over one million.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

// Builds one scene of colliders and times six kinds of physics query against it. TheField keeps
// that scene in a static, so it is built once, before the first timed loop, and shared by the
// benchmarks that follow. Each benchmark steps through the same list of query points with a
// wrapping index. None of them moves, adds or removes a collider; one that did would change the
// scene for those run after it.
constexpr int kColliders = 5000;
constexpr float kSide = 300.0f;
// Must stay a power of two, because the queries wrap their index with & (kPoints - 1): index 4096
// gives 0 and 4097 gives 1. Another size would leave some points unused.
constexpr int kPoints = 4096;

struct Field {
    std::vector<Vector3> points;
    Field() {
        SceneManager::Instance().Reset();
        // The fixed seed gives the same layout on each run. Positions, sizes and query points
        // share this one generator, so an extra draw anywhere shifts everything drawn after it and
        // makes figures from before and after hard to compare.
        std::mt19937 rng(12345);
        std::uniform_real_distribution<float> at(-kSide / 2, kSide / 2);
        std::uniform_real_distribution<float> size(0.3f, 1.2f);
        for (int i = 0; i < kColliders; ++i) {
            auto* go = GameObject::Create("c");
            // Layers repeat every four colliders and shapes every three, so the pairing repeats
            // every twelve and each layer holds all three shapes.
            go->SetLayer(i % 4);
            go->transform()->SetPosition({at(rng), 0, at(rng)});
            switch (i % 3) {
                case 0: go->AddComponent<SphereCollider>()->Radius = size(rng); break;
                case 1: go->AddComponent<BoxCollider>()->Size = {size(rng) * 2, 1, size(rng) * 2}; break;
                default: {
                    auto* c = go->AddComponent<CapsuleCollider>();
                    c->Radius = size(rng) * 0.5f;
                    c->Height = 2;
                }
            }
        }
        Physics::SyncTransforms();
        for (int i = 0; i < kPoints; ++i) points.push_back({at(rng), 0.5f, at(rng)});
    }
};

Field& TheField() {
    static Field f;
    return f;
}

void BM_OverlapSphere(benchmark::State& state) {
    auto& f = TheField();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto hits = Physics::OverlapSphere(f.points[i++ & (kPoints - 1)], 1.25f);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["queries_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Average hits per query, a check on the workload: if it moves, the scene or the results have
    // changed, and the speeds no longer compare.
    state.counters["found_per_query"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OverlapSphere);

void BM_OverlapSphereMasked(benchmark::State& state) {
    auto& f = TheField();
    size_t i = 0;
    // Layers 1 and 2 hold the colliders whose index leaves 1 or 2 when divided by four, 2,500 of
    // the 5,000.
    LayerMask mask = LayerMask::Of(1) | LayerMask::Of(2);
    for (auto _ : state) {
        auto hits = Physics::OverlapSphere(f.points[i++ & (kPoints - 1)], 1.25f, mask);
        benchmark::DoNotOptimize(hits.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_OverlapSphereMasked);

void BM_OverlapSphereNonAlloc(benchmark::State& state) {
    auto& f = TheField();
    size_t i = 0;
    // One stack buffer serves every iteration, in place of the container that BM_OverlapSphere
    // gets back from each query.
    Collider* buffer[32];
    for (auto _ : state) {
        int n = Physics::OverlapSphereNonAlloc(f.points[i++ & (kPoints - 1)], 1.25f, buffer);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_OverlapSphereNonAlloc);

void BM_CheckSphere(benchmark::State& state) {
    auto& f = TheField();
    size_t i = 0;
    // The points lie at height 0.5, so the added half unit puts the sphere's centre at height 1.
    for (auto _ : state) benchmark::DoNotOptimize(Physics::CheckSphere(f.points[i++ & (kPoints - 1)] + Vector3(0, 0.5f, 0), 0.3f));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_CheckSphere);

void BM_SphereCastStep(benchmark::State& state) {
    // The walking actor's slide test: a short cast of radius 0.31.
    auto& f = TheField();
    size_t i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // The direction is already of unit length: 0.36 + 0.64 = 1.
        benchmark::DoNotOptimize(
            Physics::SphereCast(f.points[i++ & (kPoints - 1)] + Vector3(0, 0.5f, 0), 0.31f, {0.6f, 0, 0.8f}, hit, 0.25f));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_SphereCastStep);

void BM_RaycastAcross(benchmark::State& state) {
    auto& f = TheField();
    size_t i = 0;
    RaycastHit hit;
    for (auto _ : state) {
        Vector3 p = f.points[i++ & (kPoints - 1)];
        // Only the point's z is used. The ray starts at x = -160, ten units outside the square
        // that holds the colliders, and runs along +x through its whole width.
        benchmark::DoNotOptimize(Physics::Raycast({-kSide / 2 - 10, 0.5f, p.z}, {1, 0, 0}, hit, 1000));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_RaycastAcross);

}  // namespace
