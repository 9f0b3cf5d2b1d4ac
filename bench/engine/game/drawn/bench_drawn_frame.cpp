// A drawn frame of the late game (all seven worlds travelled, every parcel bought) at the
// window's size, on whatever OpenGL the machine has (Mesa's software renderer here: under Xvfb
// when DISPLAY is set, else SDL's offscreen driver), beside the floor of the same window: a
// frame that only clears and swaps. Each frame is waited for to the end of its drawing, the
// floor's too. Aim: the game's frame at most three times the floor.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/engine/game/HeadlessGame.h"
#include "bench/engine/game/LateGameSave.h"
#include "engine/loop/Loop.h"
#include "engine/math/Color.h"
#include "engine/render/Render.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/window/Window.h"

namespace {

constexpr double kAimRatio = 3.0;

using FinishProc = void (*)();

bool StartedGame() {
    static const bool started = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (pf::bench::LateGameSaveDir().empty()) return false;
        return pf::bench::StartHeadlessGame(pf::bench::FreshCopy("drawn").string(), false) &&
               !engine::Render::Device().IsNull();
    }();
    return started;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_DrawnLateGameFrame(benchmark::State& state) {
    if (!StartedGame()) {
        state.SkipWithError("the late-game save could not be made or no OpenGL window could be opened");
        return;
    }
    auto finish = reinterpret_cast<FinishProc>(SDL_GL_GetProcAddress("glFinish"));
    if (!finish) {
        state.SkipWithError("no glFinish");
        return;
    }
    auto now = [] { return std::chrono::steady_clock::now(); };
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::vector<double> game, floor;
    for (auto _ : state) {
        auto start = now();
        engine::Loop::Step(1.0 / 60.0);
        finish();
        game.push_back(ms(now() - start));
    }
    // The floor, as many frames, in the same window right after.
    engine::RenderDevice& dev = engine::Render::Device();
    for (size_t i = 0; i < game.size(); ++i) {
        auto start = now();
        dev.BeginFrame(engine::Screen::Width(), engine::Screen::Height());
        dev.Clear(true, true, engine::Color::Black());
        dev.EndFrame();
        finish();
        floor.push_back(ms(now() - start));
    }
    double g = Median(game), f = Median(floor);
    state.counters["frame_median_ms"] = g;
    state.counters["floor_median_ms"] = f;
    state.counters["ratio_to_floor"] = f > 0 ? g / f : 0;
    state.counters["aim_ratio"] = kAimRatio;
    state.counters["draw_calls"] = engine::Render::LastFrame().DrawCalls;
    state.counters["width"] = engine::Screen::Width();
    state.counters["height"] = engine::Screen::Height();
}
BENCHMARK(BM_DrawnLateGameFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
