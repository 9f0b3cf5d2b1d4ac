/*
 * Finds the graphics under a screen point by walking the collected draw items backwards, so what
 * is drawn last is hit first. Enabled raycasters register themselves, and a canvas layer takes
 * part only if one of them sits on its root canvas. `Raycast` brings the canvases up to date,
 * collects the layers and tests its own; `RaycastLayers` can also test the layers of all
 * raycasters in one pass.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {
std::vector<GraphicRaycaster*>& Registry() {
    static std::vector<GraphicRaycaster*> all;
    return all;
}
}  // namespace

void GraphicRaycaster::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}
void GraphicRaycaster::OnDisable() { std::erase(Registry(), this); }
// The registry holds raw pointers, so none may stay after its object is gone. Erasing one that has
// already left does nothing.
void GraphicRaycaster::OnDestroy() { std::erase(Registry(), this); }

const std::vector<GraphicRaycaster*>& GraphicRaycaster::All() { return Registry(); }

Canvas* GraphicRaycaster::canvas() const { return static_cast<Canvas*>(UiBehaviour::FirstOn(gameObject(), UiRole::Canvas)); }

void GraphicRaycaster::RaycastLayers(const std::vector<UiLayer>& layers, int layerCount, const Vector2& screen,
                                     const GraphicRaycaster* only, std::vector<RaycastResult>& results) {
    // Only the first `layerCount` entries are read; the vector may be longer.
    for (int li = layerCount - 1; li >= 0; --li) {
        const UiLayer& layer = layers[li];
        // Labels hanging in the world never catch the pointer: a press there is the world's.
        if (layer.worldSpace) continue;
        GraphicRaycaster* module = nullptr;
        for (GraphicRaycaster* r : Registry())
            if (r->isActiveAndEnabled() && r->canvas() == layer.root && (!only || r == only)) {
                module = r;
                break;
            }
        if (!module) continue;
        for (auto it = layer.items.rbegin(); it != layer.items.rend(); ++it) {
            const UiDrawItem& item = *it;
            Graphic* g = item.graphic;
            if (!g->RaycastTarget || !item.blocksRaycasts) continue;
            // The clip is compared in screen space, while the rectangle test below uses the
            // graphic's local space, which follows its rotation and scale.
            if (item.clipped && !item.clip.Contains(screen)) continue;
            RectTransform* rt = g->rectTransform();
            Vector2 local;
            if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screen, nullptr, local)) continue;
            engine::Rect r = rt->GetRect();
            // Points exactly on an edge count as inside.
            if (local.x < r.XMin() || local.x > r.XMax() || local.y < r.YMin() || local.y > r.YMax()) continue;
            if (!g->IsRaycastLocationValid(local)) continue;
            RaycastResult hit;
            hit.gameObject = Ref<GameObject>(g->gameObject());
            hit.graphic = g;
            hit.module = module;
            hit.sortingOrder = layer.sortingOrder;
            hit.depth = item.depth;
            // Results are appended, so numbering continues from hits already there: with two in
            // the list, the next gets index 2.
            hit.index = static_cast<int>(results.size());
            hit.screenPosition = screen;
            hit.worldPosition = {screen.x, screen.y, g->transform()->Position().z};
            results.push_back(hit);
        }
    }
}

void GraphicRaycaster::Raycast(const PointerEventData& e, std::vector<RaycastResult>& results) {
    if (!isActiveAndEnabled()) return;
    static std::vector<UiLayer> layers;
    int count = 0;
    // Must come before `Collect`, or the hits would be tested against an outdated layout.
    Canvas::UpdateChangedCanvases();
    UiTree::Collect(layers, count);
    RaycastLayers(layers, count, e.position, this, results);
}

}  // namespace engine
