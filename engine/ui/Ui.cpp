/*
 * Hooks the interface into the frame loop, the renderer and the window's events, and keeps the
 * list of overlays. Each frame the canvases update in the late update stage; later the render
 * overlay draws the interface and then the listed overlays, lowest order first. The state lives in
 * one function-local static, built on first use.
 */
#include "engine/ui/Ui.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/loop/Loop.h"
#include "engine/render/Render.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiTypes.h"
#include "engine/window/Window.h"

namespace engine {

namespace {

struct OverlayEntry {
    int id;
    int order;
    Ui::Overlay draw;
};

struct UiState {
    bool installed = false;
    std::vector<OverlayEntry> overlays;
    int nextId = 0;
};
UiState& S() {
    static UiState s;
    return s;
}

}  // namespace

void Ui::Install() {
    auto& s = S();
    if (s.installed) return;
    s.installed = true;
    RegisterUiTypes();
    // After the behaviours' late update (which may move things) and the render pass's own
    // late work, before the frame draws.
    Loop::AddHook(FrameStage::LateUpdate, [] { UpdateCanvases(); }, 2000, "ui.canvases");
    Render::AddOverlay(0, [](RenderDevice& device) { DrawOverlays(device); });
    Window::AddEventListener([](const SDL_Event& e) {
        if (e.type == SDL_TEXTINPUT) EventSystem::QueueTextInput(e.text.text);
    });
}

bool Ui::IsInstalled() { return S().installed; }

int Ui::AddOverlay(int order, Overlay draw) {
    auto& s = S();
    // Ids start at 1 and aren't reused after a removal.
    int id = ++s.nextId;
    s.overlays.push_back({id, order, std::move(draw)});
    // Stable, so overlays of equal order draw in the order they were added.
    std::stable_sort(s.overlays.begin(), s.overlays.end(),
                     [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    return id;
}

void Ui::RemoveOverlay(int id) {
    std::erase_if(S().overlays, [id](const OverlayEntry& e) { return e.id == id; });
}

void Ui::UpdateCanvases() { Canvas::UpdateChangedCanvases(); }

void Ui::DrawOverlays(RenderDevice& device) {
    UiRenderer::Render(device);
    // Drawn from a copy, so an overlay may add or remove overlays while it runs; the change shows
    // from the next call.
    std::vector<OverlayEntry> copy = S().overlays;
    for (auto& o : copy)
        if (o.draw) o.draw(device);
}

}  // namespace engine
