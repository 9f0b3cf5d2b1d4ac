// Frame cost of the render pass over a farm of 2,000 boxes, and its draw calls per frame:
// static boxes merged by material, against the same boxes drawn one by one. The null device
// measures the pass alone; the OpenGL device (offscreen when there is no display) the whole
// frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Render.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticBatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Window.h"

using namespace engine;

namespace {

constexpr int kBoxes = 2000;

// 40 x 50 boxes two units apart in four materials, all in view of a camera high above.
void BuildFarm(bool isStatic) {
    Clock::UseVirtual(std::chrono::system_clock::time_point(std::chrono::seconds(1772366400)));
    Loop::Reset();
    SceneManager::Install();
    SceneManager::Instance().Reset();
    Screen::Reset();
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({40, 150, 50});
    camGo->transform()->SetEulerAngles({90, 0, 0});
    camGo->AddComponent<Camera>()->FarClipPlane = 400;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    std::shared_ptr<Material> mats[4];
    const Color colors[4] = {{0.5f, 0.7f, 0.3f, 1}, {0.6f, 0.4f, 0.2f, 1}, {0.2f, 0.5f, 0.2f, 1}, {0.6f, 0.6f, 0.6f, 1}};
    for (int m = 0; m < 4; ++m) {
        mats[m] = std::make_shared<Material>("Farm");
        mats[m]->SetColor(colors[m]);
    }
    auto mesh = MeshBuilder::Box({1.5f, 1, 1.5f});
    for (int i = 0; i < kBoxes; ++i) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition({static_cast<float>(i % 40) * 2, 0, static_cast<float>(i / 40) * 2});
        go->AddComponent<MeshFilter>()->SharedMesh = mesh;
        auto* r = go->AddComponent<MeshRenderer>();
        r->SharedMaterial = mats[(i * 7) % 4];
        r->Static = isStatic;
    }
}

void Frames(benchmark::State& state, bool isStatic) {
    BuildFarm(isStatic);
    Render::RenderFrame();  // the static batches are built once, outside the timing
    for (auto _ : state) Render::RenderFrame();
    state.counters["draw_calls"] = Render::LastFrame().DrawCalls;
    state.counters["static_batches"] = Render::LastFrame().StaticBatches;
    state.counters["triangles"] = Render::LastFrame().Triangles;
    SceneManager::Instance().Reset();
    Render::RenderFrame();
}

void BM_StaticFarm_NullDevice(benchmark::State& state) {
    NullRenderDevice device;
    Render::Install(&device);
    Frames(state, true);
    Render::Install(nullptr);
}
BENCHMARK(BM_StaticFarm_NullDevice)->Unit(benchmark::kMicrosecond);

void BM_DynamicFarm_NullDevice(benchmark::State& state) {
    NullRenderDevice device;
    Render::Install(&device);
    Frames(state, false);
    Render::Install(nullptr);
}
BENCHMARK(BM_DynamicFarm_NullDevice)->Unit(benchmark::kMicrosecond);

void GlFrames(benchmark::State& state, bool isStatic) {
    WindowOptions o;
    o.VSync = false;
    if (!Window::Open(o)) {
        Window::Close();
        state.SkipWithError("no OpenGL context on this machine");
        return;
    }
    Frames(state, isStatic);
    Window::Close();
}

void BM_StaticFarm_OpenGL(benchmark::State& state) { GlFrames(state, true); }
BENCHMARK(BM_StaticFarm_OpenGL)->Unit(benchmark::kMillisecond);

void BM_DynamicFarm_OpenGL(benchmark::State& state) { GlFrames(state, false); }
BENCHMARK(BM_DynamicFarm_OpenGL)->Unit(benchmark::kMillisecond);

// Rebuilding the batches after a change to the static set (a parcel unlocked).
void BM_StaticRebatch(benchmark::State& state) {
    NullRenderDevice device;
    Render::Install(&device);
    BuildFarm(true);
    Render::RenderFrame();
    auto* first = MeshRenderer::All().front();
    bool on = true;
    for (auto _ : state) {
        on = !on;
        first->SetEnabled(on);
        Render::RenderFrame();
    }
    state.counters["rebuilds"] = Render::Batcher().Rebuilds();
    SceneManager::Instance().Reset();
    Render::RenderFrame();
    Render::Install(nullptr);
}
BENCHMARK(BM_StaticRebatch)->Unit(benchmark::kMillisecond);

}  // namespace
