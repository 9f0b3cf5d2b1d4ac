/*
 * Works out what the canvas groups on an object and its ancestors add up to. The three static
 * queries share one walk, nearest group first, and differ in what they gather and when they stop;
 * with no group, or a null object, they give 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Walks the groups from the object up; `visit` answers false to stop.
template <typename F>
void ForGroups(const GameObject* go, F visit) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (UiBehaviour* b : UiBehaviour::On(t->gameObject())) {
            // Role is tested first, since it is what makes the static_cast below valid.
            if (b->Role() != UiRole::CanvasGroup || !b->isActiveAndEnabled() || b->IsDestroying()) continue;
            auto* g = static_cast<CanvasGroup*>(b);
            if (!visit(*g) || g->IgnoreParentGroups) return;
        }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForGroups(go, [&](const CanvasGroup& g) {
        a *= g.Alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::IsInteractable(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        on = g.Interactable;
        return on;
    });
    return on;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* go) {
    bool on = true;
    ForGroups(go, [&](const CanvasGroup& g) {
        on = g.BlocksRaycasts;
        return on;
    });
    return on;
}

}  // namespace engine
