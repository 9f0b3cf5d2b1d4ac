#pragma once
// The tool bar's gold button: an offer paid by a rewarded video (more super-farmer time on a
// field, a tree grown at once, a service character's service, another throw at a fish), or
// granted for free the first time for most offers. A watched video also showers diamonds.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/InteractionButtonBase.h"

class Tree;

class InteractionButtonRV : public InteractionButtonBase {
public:
    enum class Offer { None, GoldenTool, TreeGrowth, Service };

    // Scene data; any of them may be missing.
    engine::Ref<engine::Text> TimeText;
    engine::Ref<engine::GameObject> RVIconRoot;
    engine::Ref<engine::GameObject> FreeIconRoot;
    engine::Ref<engine::GameObject> AdRoot;
    engine::Ref<engine::GameObject> HCRoot;
    engine::Ref<engine::Text> HCAmountText;

    // The golden-tool offer for a field tool.
    void Init(int index);
    // The tree-growth offer.
    void Init(Tree& tree);
    // A service (or another chance at a fish): its picture, what a watched video runs and the
    // video's placement.
    void Init(const std::shared_ptr<engine::Sprite>& icon, std::function<void()> onClickDelegate,
              const std::string& placement);
    // The press (a click on the button).
    void OnDown();

    Offer CurrentOffer() const { return _offer; }
    const std::string& Placement() const { return _placement; }
    bool IsFree() const { return _free; }
    bool IsClickable() const { return _clickable; }

    void Awake() override;

private:
    void ToggleRoots();
    void RefreshState();

    Offer _offer = Offer::None;
    std::function<void()> _onRVWatched;
    std::string _placement;
    bool _free = false;
    bool _clickable = false;
    float _nextCheck = -1e30f;
    float _hcDropDelay = 0.5f;
};
