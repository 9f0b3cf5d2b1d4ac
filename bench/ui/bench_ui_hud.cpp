// One frame of the HUD's interface work: the game's canvas with its counters and a full
// inventory strip (every crop of the game), the coin counter and one cell changing every frame,
// then the layout and the draw batches (the null device draws nothing, so this is the
// interface's share of a frame). Aims: under 0.2 ms, and one or two draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "core/HugeNumber.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRenderer.h"
#include "ui/UIController.h"
#include "ui/UiTypes.h"
#include "ui/localization/LocalizationTypes.h"
#include "world/CropData.h"
#include "world/WorldTypes.h"

using namespace engine;

namespace {

constexpr double kAimMs = 0.2;
constexpr int kAimDraws = 2;
const char* const kCrops[] = {"Wheat", "Corn",    "Tomato",    "Turnip",    "Eggplant", "Pumpkin",
                              "Sunflower", "SugarCane", "Pineapple", "Grape", "Apple",    "Lemon"};

UIController* BuildHud() {
    SceneManager::Install();
    SceneManager::Instance().Reset();
    Resources::SetRoot(PF_DATA_DIR);
    RegisterWorldTypes();
    RegisterLocalizationTypes();
    ::RegisterUiTypes();
    Tweens::Install();
    Screen::Reset();
    Screen::SetSizeFromWindow(540, 960);
    GameObject* canvas = SceneFile::InstantiateTemplate("Interface/GameCanvas");
    UIController* ui = canvas ? canvas->GetComponent<UIController>() : nullptr;
    if (!ui) return nullptr;
    ui->HideLoadingBackground();
    for (const char* crop : kCrops) ui->RefreshInventory(Resources::Load<CropData>(CropData::ResourcePath(crop)), 24);
    ui->RefreshCoin(HugeNumber(1234567));
    ui->RefreshHC();
    ui->RefreshParcel(12);
    return ui;
}

void BM_HudFrame(benchmark::State& state) {
    UIController* ui = BuildHud();
    if (!ui) {
        state.SkipWithError("the game's canvas did not load");
        return;
    }
    auto wheat = Resources::Load<CropData>(CropData::ResourcePath("Wheat"));
    NullRenderDevice device;
    Canvas::ForceUpdateCanvases();
    UiRenderer::Render(device);
    int n = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++n;
        ui->RefreshCoin(HugeNumber(1234567.0 + n * 97.0));
        ui->RefreshInventory(wheat, 24 + n % 50);
        Tweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
        Canvas::ForceUpdateCanvases();
        UiRenderer::Render(device);
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["ms_per_frame"] = ms / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["aim_ms"] = kAimMs;
    state.counters["draw_calls"] = UiRenderer::LastFrame().Batches;
    state.counters["aim_draw_calls"] = kAimDraws;
    state.counters["graphics"] = UiRenderer::LastFrame().Graphics;
    state.counters["strip_cells"] = static_cast<double>(ui->Inventory.size());
    SceneManager::Instance().Reset();
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
