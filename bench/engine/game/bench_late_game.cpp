// The game with a late-game save (all seven worlds travelled, every parcel of each bought):
// one headless frame, render pass included (aim: under 0.04 ms), and the program's start to its
// first frame, from the process's start to the end of that frame (aim: under 30 ms); the whole
// run to its exit, quit-time save included, is printed beside it, and so is the start and exit of
// a program linked to the same libraries that does nothing. A crop cell copied from its
// prepared template is timed beside the same template built from its JSON.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/engine/game/HeadlessGame.h"
#include "bench/engine/game/LateGameSave.h"
#include "engine/loop/Loop.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Render.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using pf::bench::FreshCopy;
using pf::bench::Headless;
using pf::bench::LateGameSaveDir;

constexpr double kFrameAimMs = 0.04;
constexpr double kStartAimMs = 30.0;

// The game, started once for the frame benchmarks.
bool StartedGame() {
    static const bool started = !LateGameSaveDir().empty() && pf::bench::StartHeadlessGame(FreshCopy("frame").string());
    return started;
}

void Frames(benchmark::State& state) {
    for (auto _ : state) engine::Loop::Step(1.0 / 60.0);
    state.counters["renderers"] = static_cast<double>(engine::Renderer::All().size());
    state.counters["behaviours"] = engine::SceneManager::Instance().RunningBehaviourCount();
    state.counters["draw_calls"] = engine::Render::LastFrame().DrawCalls;
}

// As the game runs headless: nothing is drawn.
void BM_LateGameFrame(benchmark::State& state) {
    if (!StartedGame()) {
        state.SkipWithError("the late-game save could not be made or the game did not start");
        return;
    }
    Frames(state);
    state.counters["aim_ms"] = kFrameAimMs;
}
BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same frame handed to a device that takes every draw (the pass a display costs, less the
// drawing itself).
void BM_LateGameFrameCountingDevice(benchmark::State& state) {
    if (!StartedGame()) {
        state.SkipWithError("the late-game save could not be made or the game did not start");
        return;
    }
    engine::NullRenderDevice counting;
    engine::Render::Install(&counting);
    engine::Loop::Step(1.0 / 60.0);  // the batches are built
    Frames(state);
    engine::Render::Install(nullptr);
}
BENCHMARK(BM_LateGameFrameCountingDevice)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One crop cell made from its template, as a field makes each of its cells, beside the same
// template built from its JSON in the same run (each copy is destroyed again in both).
void TemplateCopies(benchmark::State& state, bool prepared) {
    if (!StartedGame()) {
        state.SkipWithError("the late-game save could not be made or the game did not start");
        return;
    }
    const engine::Json* node = engine::SceneFile::Template("FieldCell");
    if (!node) {
        state.SkipWithError("no FieldCell template");
        return;
    }
    // Under a few levels of objects, as a field's cells are.
    static engine::Transform* under = [] {
        engine::Transform* t = nullptr;
        for (const char* name : {"BenchWorld", "Section", "Parcel", "Field"}) {
            engine::GameObject* go = engine::GameObject::Create(name);
            if (t) go->transform()->SetParent(t, false);
            t = go->transform();
        }
        return t;
    }();
    for (auto _ : state) {
        engine::GameObject* go = prepared ? engine::SceneFile::InstantiateTemplate("FieldCell", under)
                                          : engine::SceneFile::Build(*node, under, "templates/FieldCell.json");
        engine::Object::DestroyImmediate(go);
    }
}
void BM_FieldCellCopy(benchmark::State& state) { TemplateCopies(state, true); }
void BM_FieldCellFromJson(benchmark::State& state) { TemplateCopies(state, false); }
BENCHMARK(BM_FieldCellCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FieldCellFromJson)->Unit(benchmark::kMicrosecond);

struct StartTimes {
    double firstFrame = -1;  // from its start to the end of its first frame
    double whole = -1;       // to its exit
    double cpu = -1;         // the processor time of the whole run (steadier on a busy machine)
};

// Runs the program with `args` and times it to the end of its first frame (the console line it
// runs after that frame shows in its log) and to its exit; negative when it failed.
StartTimes TimeToFirstFrame(std::vector<std::string> args) {
    args.insert(args.begin(), PF_APP_BINARY);
    args.insert(args.end(), {"--console", "FirstFrame"});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    posix_spawn_file_actions_adddup2(&files, out[1], 2);
    posix_spawn_file_actions_addclose(&files, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    close(out[1]);
    double firstFrame = -1;
    std::string seen;
    char buf[4096];
    for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) {
        seen.append(buf, static_cast<size_t>(n));
        if (firstFrame < 0 && seen.find("> FirstFrame") != std::string::npos)
            firstFrame = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (rc != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return {firstFrame, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            ms(usage.ru_utime) + ms(usage.ru_stime)};
}

// The reference: a program linked to the same libraries that starts and exits at once, timed
// from its start to its exit.
double FloorRun() {
    char* argv[] = {const_cast<char*>(PF_FLOOR_BINARY), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_StartToFirstFrame(benchmark::State& state) {
    if (LateGameSaveDir().empty()) {
        state.SkipWithError("the late-game save could not be made (developer tools off?)");
        return;
    }
    fs::path dir = FreshCopy("start");
    auto args = Headless(dir);
    args.insert(args.end(), {"--seconds", "0"});
    std::vector<double> first, whole, cpu;
    for (auto _ : state) {
        StartTimes t = TimeToFirstFrame(args);
        if (t.firstFrame < 0) {
            state.SkipWithError("the program failed or never reached its first frame");
            break;
        }
        state.SetIterationTime(t.firstFrame / 1000.0);
        first.push_back(t.firstFrame);
        whole.push_back(t.whole);
        cpu.push_back(t.cpu);
    }
    // On a shared machine single runs wander with the load; the best and the median less so.
    auto report = [&](std::vector<double>& ms, const char* prefix) {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters[std::string(prefix) + "best_ms"] = ms.front();
        state.counters[std::string(prefix) + "median_ms"] = ms[ms.size() / 2];
    };
    std::vector<double> floor;
    for (size_t i = 0; i < first.size(); ++i)
        if (double ms = FloorRun(); ms >= 0) floor.push_back(ms);
    report(first, "");
    report(whole, "whole_run_");
    report(cpu, "whole_run_cpu_");
    report(floor, "same_libraries_program_");
    state.counters["aim_ms"] = kStartAimMs;
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->UseManualTime();

}  // namespace
