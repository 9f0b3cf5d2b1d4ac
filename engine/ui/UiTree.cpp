/*
 * Flattens the canvases into layers of graphics in drawing order. Collect starts a layer for each
 * visible root canvas and walks its tree depth first, handing alpha, raycast blocking and the clip
 * box down by value, so siblings don't affect each other. A nested canvas that overrides sorting
 * opens a layer of its own. The layers are sorted only once the walks are done, because a walk
 * refers to its layer by index.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/scene/LiveObjects.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {

struct State {
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    engine::Rect clip;
};

struct Walker {
    std::vector<UiLayer>& layers;
    int& count;
    float covering;  // the depth of the deepest camera that clears the screen

    UiLayer& NewLayer(Canvas* canvas, Canvas* root) {
        // Layers are reused between calls and only grow in number; count says how many are in use.
        // Growing may move them, so a reference to a layer doesn't outlive the next NewLayer.
        if (count == static_cast<int>(layers.size())) layers.emplace_back();
        UiLayer& l = layers[count++];
        l.canvas = canvas;
        l.root = root;
        l.sortingOrder = canvas->SortingOrder;
        l.worldSpace = root->RenderMode == RenderMode::WorldSpace;
        l.withWorld = canvas->DrawsWithWorld();
        l.camera = l.worldSpace ? root->ViewCamera() : l.withWorld ? canvas->WorldViewCamera() : nullptr;
        l.distance = 0.0f;
        if (l.camera) {
            const Transform* ct = l.camera->transform();
            // Depth along the camera's view direction, not the straight-line distance.
            l.distance = Vector3::Dot(canvas->transform()->Position() - ct->Position(), ct->Forward());
        }
        l.items.clear();
        return l;
    }

    // Drawn with the world under a later camera that clears the screen.
    bool Covered(const Camera* view) const {
        // With covering at 1, a view of depth 0 is covered and one of depth 1 isn't. Without a
        // view, one clearing camera is enough.
        return view ? view->Depth < covering : covering > -std::numeric_limits<float>::infinity();
    }

    void Walk(Transform* t, State st, int layer, Canvas* root, bool isLayerTop) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy() || go->IsDestroying()) return;
        // The state before this object's own groups. A sorting canvas walks the object again from
        // here; starting from st would apply a group listed before the canvas twice, 0.5 becoming
        // 0.25.
        const State entry = st;
        Graphic* graphic = nullptr;
        Mask* mask = nullptr;
        for (UiBehaviour* ui : UiBehaviour::On(go)) {
            if (ui->IsDestroying()) continue;
            switch (ui->Role()) {
                case UiRole::Canvas: {
                    // The second walk of the same object meets the canvas again and must not open
                    // another layer.
                    if (isLayerTop) break;
                    auto* canvas = static_cast<Canvas*>(ui);
                    // A disabled nested canvas hides its whole subtree.
                    if (!canvas->enabled()) return;
                    if (canvas->OverrideSorting) {
                        if (!root->DrawsWithWorld() && canvas->DrawsWithWorld() && Covered(canvas->WorldViewCamera()))
                            return;
                        int own = count;
                        NewLayer(canvas, root);
                        Walk(t, entry, own, root, true);
                        return;
                    }
                    break;
                }
                case UiRole::CanvasGroup: {
                    auto* g = static_cast<CanvasGroup*>(ui);
                    if (!g->enabled()) break;
                    // Under a parent alpha of 0.5, a group of 0.8 gives 0.4, or 0.8 when it
                    // ignores its parents.
                    if (g->IgnoreParentGroups) {
                        st.alpha = g->Alpha;
                        st.blocks = g->BlocksRaycasts;
                    } else {
                        st.alpha *= g->Alpha;
                        st.blocks = st.blocks && g->BlocksRaycasts;
                    }
                    break;
                }
                case UiRole::Graphic:
                    if (!graphic && ui->enabled()) graphic = static_cast<Graphic*>(ui);
                    break;
                case UiRole::Mask:
                    if (!mask && ui->enabled()) mask = static_cast<Mask*>(ui);
                    break;
                default: break;
            }
        }
        if (graphic) {
            // Looked up by index on each visit, as nested canvases may have moved the layers.
            UiLayer& l = layers[layer];
            UiDrawItem item;
            item.graphic = graphic;
            item.alpha = st.alpha;
            item.blocksRaycasts = st.blocks;
            item.drawn = !mask || mask->ShowsGraphic();
            item.clipped = st.clipped;
            item.clip = st.clip;
            // The position within the layer, from 0. Parents are added before their children, so
            // children draw over them.
            item.depth = static_cast<int>(l.items.size());
            l.items.push_back(item);
        }
        // Applied after the object's own graphic was added, so a mask clips the descendants but
        // not that graphic.
        if (mask) {
            engine::Rect r = mask->ScreenRect();
            if (st.clipped) {
                float x0 = std::max(r.XMin(), st.clip.XMin()), y0 = std::max(r.YMin(), st.clip.YMin());
                float x1 = std::min(r.XMax(), st.clip.XMax()), y1 = std::min(r.YMax(), st.clip.YMax());
                // Boxes that don't meet give an empty box, not a negative one: 50 to 80 within 0
                // to 30 gives x0 = 50 and x1 = 30, and the right edge is raised to 50.
                r = engine::Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
            }
            st.clipped = true;
            st.clip = r;
        }
        for (Transform* child : t->Children()) Walk(child, st, layer, root, false);
    }
};

}  // namespace

namespace {
// A camera drawn later that clears the screen covers what the earlier ones showed, the world
// canvases they show included: the deepest such camera decides.
float DeepestClearingDepth() {
    // Stays at minus infinity when no camera clears the screen, and then Covered is false for any
    // view.
    float deepest = -std::numeric_limits<float>::infinity();
    for (Camera* c : LiveObjects<Camera>::All())
        if (c->isActiveAndEnabled() && !c->IsDestroying() &&
            (c->ClearFlags == CameraClearFlags::Skybox || c->ClearFlags == CameraClearFlags::SolidColor))
            deepest = std::max(deepest, c->Depth);
    return deepest;
}
}  // namespace

void UiTree::Collect(std::vector<UiLayer>& layers, int& count) {
    count = 0;
    Walker w{layers, count, DeepestClearingDepth()};
    for (Canvas* c : Canvas::All()) {
        if (!c->isActiveAndEnabled() || c->IsDestroying() || !c->isRootCanvas()) continue;
        if (c->RenderMode == RenderMode::WorldSpace) {
            const Camera* view = c->ViewCamera();
            if (!view || w.Covered(view)) continue;
        } else if (c->RenderMode == RenderMode::ScreenSpaceCamera && w.Covered(c->WorldViewCamera())) {
            continue;
        }
        // The index NewLayer is about to take.
        int own = count;
        w.NewLayer(c, c);
        w.Walk(c->transform(), State{}, own, c, true);
    }
    // Only the first count layers belong to this call. World-drawn layers come first, then lower
    // sorting orders, then world-space ones, farthest first (distance 8 before 3). Ties keep the
    // order of the walk.
    std::stable_sort(layers.begin(), layers.begin() + count, [](const UiLayer& a, const UiLayer& b) {
        if (a.withWorld != b.withWorld) return a.withWorld;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.worldSpace != b.worldSpace) return a.worldSpace;
        return a.worldSpace && a.distance > b.distance;
    });
}

}  // namespace engine
