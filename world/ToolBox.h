#pragma once
// The contextual tool bar at the bottom of the game screen: while the farmer stands at
// something it can act on, it offers the matching action (the tool for a crop cell, a tree's
// shake, the fishing rod, a service character's video) and, beside it, a gold action paid by
// a video. One offer at a time until it is hidden.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"

class Hydravion;
class IDetectable;
class InteractionButton;
class InteractionButtonBase;
class InteractionButtonRV;

class ToolBox : public engine::Behaviour {
public:
    static ToolBox* Instance() { return _instance; }

    // ---- scene data ----
    engine::TemplateRef InteractionButtonPrefab;
    engine::TemplateRef InteractionButtonRVPrefab;
    // Indexed by the field state: seed bag, watering can, scythe.
    std::vector<std::shared_ptr<engine::Sprite>> FieldToolSprites;
    std::vector<std::shared_ptr<engine::Sprite>> GoldFieldToolSprites;
    engine::Ref<engine::Transform> InteractionButtonsRoot;
    engine::Ref<engine::GameObject> SuperFarmerRoot;

    // ---- run time ----
    // The buttons shown now.
    std::vector<engine::Ref<InteractionButtonBase>> InteractionButtons;
    // The offer shown belongs to a service character.
    bool WasContainingPNJ = false;

    // The offer for a crop cell (tool index = its state), a tree or a fishing spot (-1).
    void ShowTools(IDetectable* detectable, int toolIndex);
    // The gold offer; answers whether it shows.
    bool TryShowRVTool(int toolIndex, IDetectable* detectable);
    // A service character's video offer.
    void TryShowRVInteractionButton(const std::shared_ptr<engine::Sprite>& sprite, std::function<void()> onClicked,
                                    const std::string& placement, bool isFromPNJ);
    // The seaplane's travel button once the bridge is complete; before, the farmer goes back.
    void TryShowHydravion(Hydravion* plane);
    // Removes every offer.
    void HideTools();
    // Whether a video offer at the placement is granted without a video (counting the check of
    // the field offers).
    bool IsRvToolFree(const std::string& placement);

    bool IsShowingOffer() const { return _displayed; }
    bool IsShowingGoldOffer() const { return _rvToolsDisplayed; }
    InteractionButton* Button() const;
    InteractionButtonRV* RVButton() const;

    void Awake() override { _instance = this; }
    void Start() override;
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    void List(InteractionButtonBase* button);

    static inline ToolBox* _instance = nullptr;
    engine::Ref<InteractionButton> _interactionButton;
    engine::Ref<InteractionButtonRV> _interactionButtonRV;
    // Starts true so that the first hide clears everything.
    bool _displayed = true;
    bool _rvToolsDisplayed = false;
};
