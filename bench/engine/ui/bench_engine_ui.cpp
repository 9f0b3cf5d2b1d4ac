// Cost per frame of the interface's own work for a screen of 500 elements: placing the
// canvas and running its layout groups, then building the draw batches (the null device
// draws nothing, so this is the toolkit's share of a frame). Aim: under 1 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiTypes.h"

using namespace engine;

namespace {

// Builds one list screen in code and times three slices of its per-frame work: layout alone, batch
// building alone, and both together with a text change. Each benchmark makes its own screen
// through BuildScreen, runs the measured step once untimed so that first-time work stays out of
// the figure, then loops and empties the scene. Layout comes before batch building throughout,
// since the batches are made from the placed elements. The results of the last pass are read
// before the scene is reset.
constexpr int kRows = 50;  // each: a background, an icon, a label and seven badges = 10 elements

// Returns the label of row 0, which BM_Frame500 rewrites each frame; the other two benchmarks
// ignore it. The label belongs to the scene, so it must not be used after the scene is reset.
Text* BuildScreen() {
    SceneManager::Install();
    SceneManager::Instance().Reset();
    RegisterUiTypes();
    Screen::Reset();
    Screen::SetSizeFromWindow(1080, 1920);
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->UiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Same size as the screen set above, so the scale works out at 1 and the sizes below can be
    // read as pixels.
    scaler->ReferenceResolution = {1080, 1920};
    scaler->MatchWidthOrHeight = 1;

    RectTransform* list = RectTransform::Create("List", root->transform());
    list->SetAnchorMin({0, 0});
    list->SetAnchorMax({1, 1});
    // With the anchors at opposite corners this is an inset, not a size: the list is 40 smaller
    // than the canvas each way, 1040 by 1880.
    list->SetSizeDelta({-40, -40});
    list->gameObject()->AddComponent<RectMask2D>();
    auto* column = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    column->SetSpacing(4);
    column->SetChildControlWidth(true);
    column->SetChildForceExpandHeight(false);
    Text* counter = nullptr;
    for (int r = 0; r < kRows; ++r) {
        RectTransform* row = RectTransform::Create("Row" + std::to_string(r), list->transform());
        // Fifty rows of 60 with 49 gaps of 4 need 3,196 units, more than the list's 1,880, so the
        // lower rows run past the mask.
        row->SetSizeDelta({0, 60});
        row->gameObject()->AddComponent<Image>()->Color = Color(0.2f, 0.4f, 0.2f, 1);
        auto* line = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        line->SetSpacing(6);
        line->SetPadding({8, 8, 4, 4});
        line->SetChildForceExpandWidth(false);
        RectTransform* icon = RectTransform::Create("Icon", row->transform());
        icon->SetSizeDelta({52, 52});
        icon->gameObject()->AddComponent<Image>();
        RectTransform* label = RectTransform::Create("Label", row->transform());
        label->SetSizeDelta({300, 52});
        auto* text = label->gameObject()->AddComponent<Text>();
        // Even rows get Chinese text and odd rows Latin, so both kinds of glyph are on screen: row
        // 0 ends in 0, row 1 reads "Carrot x7".
        text->SetText(r % 2 ? "Carrot x" + std::to_string(r * 7) : "胡萝卜 ×" + std::to_string(r * 7));
        text->FontSize = 36;
        if (!counter) counter = text;
        for (int b = 0; b < 7; ++b) {
            RectTransform* badge = RectTransform::Create("Badge", row->transform());
            badge->SetSizeDelta({40, 40});
            badge->gameObject()->AddComponent<Image>()->Color = Color(1, 0.8f, 0.1f, 1);
        }
    }
    return counter;
}

void BM_Layout500(benchmark::State& state) {
    BuildScreen();
    Canvas::ForceUpdateCanvases();
    // Nothing changes between passes, so this is the cost of updating a screen that is already
    // laid out.
    for (auto _ : state) Canvas::ForceUpdateCanvases();
    state.counters["elements"] = kRows * 10;
    SceneManager::Instance().Reset();
}
BENCHMARK(BM_Layout500)->Unit(benchmark::kMicrosecond);

void BM_Batch500(benchmark::State& state) {
    BuildScreen();
    Canvas::ForceUpdateCanvases();
    UiRenderer::Build();
    for (auto _ : state) UiRenderer::Build();
    state.counters["graphics"] = UiRenderer::LastFrame().Graphics;
    state.counters["batches"] = UiRenderer::LastFrame().Batches;
    SceneManager::Instance().Reset();
}
BENCHMARK(BM_Batch500)->Unit(benchmark::kMicrosecond);

// The whole frame's interface work, with one label changing every frame.
void BM_Frame500(benchmark::State& state) {
    Text* counter = BuildScreen();
    NullRenderDevice device;
    Canvas::ForceUpdateCanvases();
    UiRenderer::Render(device);
    int n = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The number differs from the one before on every frame, so the text is never the same
        // twice running. The remainder keeps it to three digits at most: 999 is followed by 0.
        counter->SetText("胡萝卜 ×" + std::to_string(++n % 1000));
        Canvas::ForceUpdateCanvases();
        UiRenderer::Render(device);
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Wall-clock time taken by hand, in milliseconds, to read directly against the aim. The lower
    // bound of 1 keeps the division valid if no iteration ran.
    state.counters["ms_per_frame"] = ms / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["draw_calls"] = UiRenderer::LastFrame().Batches;
    SceneManager::Instance().Reset();
}
BENCHMARK(BM_Frame500)->Unit(benchmark::kMicrosecond);

}  // namespace
