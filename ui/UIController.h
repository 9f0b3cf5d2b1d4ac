#pragma once
// The farm scene's interface controller. So far it has what the game controller and the world
// push to it or ask of it: the HUD's counters and inventory strip, the flying pick-ups, the
// field signs, the modal test and the start hooks. The screens behind them come with the
// interface; until then the counters show nothing and a flight only takes its time.
#include <functional>
#include <memory>

#include "core/HugeNumber.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "ui/IdleUI.h"
#include "world/CropData.h"

class Field;
class FieldSign;
class PopUpPiggyBank;
class PopupWorker;
class ToolBox;

class UIController : public IdleUI {
public:
    // The controller; when none woke yet it is looked for in the scene and kept.
    static UIController* Instance();

    // ---- scene data ----
    engine::Ref<::ToolBox> ToolBox;
    // Template of the game controller's gain-label pool, and the parent of flying sprites.
    engine::TemplateRef MarchandGainPrefab;
    engine::Ref<engine::Transform> SpritesRoot;
    // Root of the HUD buttons, hidden by other popups.
    engine::Ref<engine::GameObject> ButtonRoot;
    engine::Ref<::PopUpPiggyBank> PopUpPiggyBank;
    engine::Ref<::PopupWorker> PopupWorker;
    // The field sign's template and the parent of the signs.
    engine::TemplateRef Sign;
    engine::Ref<engine::Transform> SignRoot;
    std::shared_ptr<engine::Sprite> CoinSprite;

    // ---- HUD ----
    void RefreshCoin(const HugeNumber& newAmount) {}
    void RefreshHC() {}
    void RefreshParcel(int newAmount) {}
    void RefreshInventory(const std::shared_ptr<CropData>& type, int amount) {}
    void ReorderInventory() {}
    void RemoveCell(const std::shared_ptr<CropData>& type, bool reorder) {}
    void ClearInventory() {}
    void CloseInventoryGains() {}
    void RefreshGains() {}
    void RefreshPiggyBankButton(bool bounce) {}
    // A crop's icon flies between its strip cell and a world point; onComplete runs on arrival.
    void FlyCrop(const std::shared_ptr<CropData>& type, const engine::Vector3& startPosWorld, float duration, float delay,
                 bool toInventory, bool tweenScale, std::function<void()> onComplete);
    void FlyCoin(const engine::Vector3& startPosWorld, float scale, float duration, float delay) {}
    void FlyParcel(const engine::Vector3& startPosWorld, const std::shared_ptr<engine::Sprite>& sprite, float scale,
                   float duration, float delay) {}
    // A crop's level label over a world point.
    void SpawnProduceLevelText(const std::shared_ptr<CropData>& data, const engine::Vector3& position) {}

    // ---- signs ----
    // A copy of Sign under SignRoot, set up for the field; none without a template.
    FieldSign* ShowSign(Field& field);
    // Every sign goes (a world change).
    void ClearFieldsSigns();

    // ---- start and modality ----
    void ShowUnlockSkinTuto() {}
    void OnTutoEnded() {}
    void OnInitialized() {}
    // A popup that must not be interrupted shows.
    bool IsShowingPopup() const;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline UIController* _instance = nullptr;

    // ---- added by the actors work ----
public:
    // The shared speech bubble over whoever talks.
    engine::Ref<class MerchandBubble> Bubble;
    // The tool bar's offer for what the farmer stands at (a crop cell with its state, a tree
    // with -1). Until the tool bar's buttons exist, an offered field tool goes straight into
    // the farmer's hand, as pressing its button would.
    void ProposeTool(engine::Object* detectable, int toolIndex);
    void ProposeHydravion(class Hydravion* plane) {}
    void TryProposePNJButton(class SpecialPNJ* pnj) {}
    void TryProposeFishing(class FishingSpot* spot) {}
    // Takes the tool bar's offers away.
    void Hidetool();
    // A text popping up over a world point (the gain labels come with the interface).
    void SpawnPoppingText(const std::string& text, const engine::Vector3& worldPos) {}
    // The pointer is over something of the interface, so a press there is not the world's.
    static bool IsPointerOverUIObject();
    // ---- end of the actors work ----
};
