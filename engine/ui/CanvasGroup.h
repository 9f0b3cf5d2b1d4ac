#pragma once
// Alpha, interactivity and pointer blocking for a whole branch of the interface. Groups
// combine down the tree: alphas multiply, and a branch is interactable or blocks the pointer
// only while every group above says so (up to a group that ignores its parents).
#include "engine/ui/UiBehaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public UiBehaviour {
public:
    float Alpha = 1.0f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    UiRole Role() const override { return UiRole::CanvasGroup; }

    // The combined values for an object (its own groups and those above it).
    static float EffectiveAlpha(const GameObject* go);
    static bool IsInteractable(const GameObject* go);
    static bool BlocksRaycastsAt(const GameObject* go);
};

}  // namespace engine
