#pragma once
// The tool bar's ordinary button: the tool for a crop cell, the shake of a tree, the fishing
// rod or the seaplane. The tool bar sets it up for what the farmer stands at; a click (the one
// rule of every button, bound when it wakes) runs the action it was last given.
#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/InteractionButtonBase.h"

class FieldCell;
class Hydravion;
class FishingSpot;
class Tree;

class InteractionButton : public InteractionButtonBase {
public:
    // ---- scene data ----
    engine::Ref<engine::Image> CropImage;
    engine::Ref<engine::GameObject> OfflineTextRoot;
    engine::Ref<engine::Text> OfflineText;
    engine::Ref<engine::GameObject> UnlimitedRoot;

    // The field tool of that index (the cell's state); hidden while the golden tool is free.
    void Init(int index, FieldCell* cell, bool overrideWithGold, bool isUnlimited);
    void Init(Tree& tree);
    void Init(FishingSpot& fishingSpot);
    // The seaplane's journey; the button shows only when there is a next world.
    void Init(Hydravion& plane, bool available);
    // The button's click: feedback, then the action.
    void OnDown();

    void Awake() override;

    bool HasAction() const { return static_cast<bool>(_action); }

private:
    std::function<void()> _action;
};
