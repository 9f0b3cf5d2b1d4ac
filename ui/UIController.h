#pragma once
// The farm scene's interface controller, on the interface canvas: it holds every screen, popup
// and HUD element, and the rest of the game tells it about changes. It lays the HUD out for
// the screen, switches between the game screen, the shop and the mini-game screen, shows the
// confirmation panels, answers whether anything modal shows, hands the farmer's action
// proposals to the tool bar, and keeps the HUD: the counters and the inventory strip (pushed
// on every change, never polled), the pick-ups flying to them, the super-farmer timer, the
// free-chest badge, the gain labels and the barn gauges.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/HugeNumber.h"
#include "core/Pool.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/time/TimeSpan.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/SlicedFilledImage.h"
#include "engine/ui/Text.h"
#include "ui/IdleUI.h"
#include "world/CropData.h"

namespace engine {
class RectTransform;
}

class Barn;
class BarnHUD;
class ButtonBike;
class CollectConfirmPopup;
class CustomButton;
class Field;
class FieldSign;
class FishingSpot;
class FlySprite;
class GiftConfirmPopup;
class HumanController;
class IDetectable;
class InteractionButtonRV;
class InventoryCell;
class PiggyBankButton;
class PopUpAd;
class PopUpPiggyBank;
class PopUpRecap;
class PopUpSettings;
class PopUpTravelInfo;
class PopupRain;
class PopupWorker;
class SellConfirmPopup;
class ShopConfirmPopup;
class ShopPanel;
class ShopSkinConfirmPopup;
class ShopVIPConfirmPopup;
class SkinShopView;
class ToolBox;
class Tree;
class UnlockSkinTuto;

class UIController : public IdleUI {
public:
    // The controller; when none woke yet it is looked for in the scene and kept.
    static UIController* Instance();

    // ---- scene data: screens and popups ----
    engine::Ref<::ToolBox> ToolBox;
    engine::TemplateRef FlySpritePrefab;
    engine::Ref<engine::CanvasGroup> CanvasGroup;  // the whole interface's alpha
    engine::Ref<engine::GameObject> GameScreen;    // the normal HUD
    engine::Ref<engine::RectTransform> Header;
    engine::Ref<engine::Transform> BarnHUDRoot;
    engine::TemplateRef BarnHUDPrefab;
    engine::TemplateRef MarchandGainPrefab;  // the game controller's gain-label pool makes these
    engine::Ref<engine::Transform> SpritesRoot;
    engine::Ref<engine::GameObject> ButtonRoot;
    engine::Ref<::PopUpSettings> PopUpSettings;
    engine::Ref<PopUpTravelInfo> PopUpTravel;
    engine::Ref<engine::Image> TravelTransitionImage;
    engine::Ref<::PopUpPiggyBank> PopUpPiggyBank;
    engine::Ref<engine::GameObject> Buttons;
    engine::Ref<::UnlockSkinTuto> UnlockSkinTuto;
    engine::Ref<engine::GameObject> MiniGameScreen;
    engine::Ref<engine::GameObject> MiniGameProgressBar;
    engine::Ref<engine::GameObject> MiniGameButtonsRoot;
    engine::Ref<InteractionButtonRV> MiniGameInteractionRVButton;
    engine::Ref<CustomButton> CloseMiniGameButton;
    engine::Ref<engine::Text> MinigameText;
    engine::Ref<engine::SlicedFilledImage> MinigameFillBar;
    engine::Ref<::PiggyBankButton> PiggyBankButton;
    engine::TemplateRef Sign;  // the field sign
    engine::Ref<engine::Transform> SignRoot;
    engine::Ref<::PopupWorker> PopupWorker;
    engine::Ref<PopUpAd> AdScreen;
    engine::Ref<::PopupRain> PopupRain;
    engine::Ref<::ShopPanel> ShopPanel;
    engine::Ref<engine::GameObject> ShopButton;  // with its animations
    engine::Ref<::PopUpRecap> PopUpRecap;
    engine::Ref<ButtonBike> BikeButton;
    engine::Ref<engine::Button> TapToSkipButton;
    engine::Ref<SellConfirmPopup> sellConfirmPopup;
    engine::Ref<CollectConfirmPopup> collectConfirmPopup;
    engine::Ref<GiftConfirmPopup> giftConfirmPopup;
    engine::Ref<ShopConfirmPopup> shopConfirmPopup;
    engine::Ref<ShopSkinConfirmPopup> shopSkinConfirmPopup;
    engine::Ref<ShopVIPConfirmPopup> shopVIPConfirmPopup;
    engine::Ref<SkinShopView> skinShopView;
    engine::Ref<engine::Image> RiddleImage;
    float RiddleSizeMin = 1;
    float RiddleSizeMax = 2.5f;
    float RiddleTime = 0.5f;

    // ---- scene data: the HUD ----
    engine::Ref<engine::Text> CoinText;
    engine::Ref<engine::Text> ParcelText;
    engine::Ref<engine::Text> HCText;
    engine::Ref<engine::RectTransform> CoinRoot;
    engine::Ref<engine::RectTransform> ParcelRoot;
    engine::Ref<engine::RectTransform> HCRoot;
    std::shared_ptr<engine::Sprite> CoinSprite;
    std::shared_ptr<engine::Sprite> HCSprite;
    // The strip's cells in display order.
    std::vector<engine::Ref<InventoryCell>> Inventory;
    engine::TemplateRef InventoryCellPrefab;
    engine::Ref<engine::Transform> InventoryContent;  // with a vertical layout group
    engine::Ref<engine::RectTransform> InventoryRoot;
    engine::Ref<engine::RectTransform> InventoryScaleRoot;
    engine::Ref<engine::GameObject> InventorySwapButton;
    engine::Ref<engine::GameObject> InventorySwapButtonBaseRoot;
    engine::Ref<engine::GameObject> InventorySwapButtonBackRoot;
    engine::Ref<engine::Text> SFTimer;
    engine::Ref<engine::Image> SFFillBar1;
    engine::Ref<engine::Image> SFFillBar2;
    engine::Ref<engine::GameObject> Pastille;  // the free-chest badge

    // ---- proposals: the tool bar offers what the farmer stands at ----
    void ProposeTool(IDetectable* detectable, int toolIndex);
    void TryProposeFishing(FishingSpot* spot);
    void Hidetool();
    void TryProposeFishAgain(FishingSpot& spot, std::function<void()> onClick);

    // ---- screens ----
    void ShowMiniGameScreen();
    void HideAll();
    void QuitMiniGameScreen();
    // Panel 0 home, 1 coin packs, 2 skins.
    void OpenShop(int panelIdx, HumanController* skinOwner);
    void OpenShopWithIndex(int panelIdx);
    void GoToHCShop() { OpenShopWithIndex(1); }
    void CloseShop();
    void OpenSkinShop();
    void CloseSkinShop();
    void OpenPopUpSettings();
    void OpenPiggyBankPopUp();
    void RefreshPiggyBankButton(bool bounce);
    void TriggerHapticsSelectionChange();
    void ShowCollectConfirmPopup();
    void ShowSellConfirmPopup();
    void ShowGiftConfirmPopup();
    void ShowShopConfirmPopup();
    void ShowShopSkinConfirmPopup();
    void ShowShopVIPConfirmPopup();
    void HideAllConfirmPopup();
    void ShowUnlockSkinTuto();
    // Whether a screen that must not be interrupted shows (message boxes do not count).
    bool IsShowingPopup() const;
    // A message box of looked-up texts; the callback hears the player's answer.
    void ShowLocMessage(const std::string& description, const std::string& accept, const std::string& decline,
                        PopupCompleteCallback callback);

    // ---- start hooks ----
    void OnInitialized();
    void OnTutoEnded();

    // ---- signs ----
    // A copy of Sign under SignRoot, set up for the field; none without a template.
    FieldSign* ShowSign(Field& field);
    // The same over a tree, at the given point.
    FieldSign* ShowSign(Tree& tree, engine::Transform* root);
    // Every sign goes (a world change).
    void ClearFieldsSigns();

    // ---- the tap ripple ----
    void TriggerRiddle();
    // Virtual so a button test can count the ripples.
    virtual void TriggerRiddle(const engine::Vector3& position);

    // ---- the HUD: counters ----
    void RefreshCoin(const HugeNumber& newAmount);
    void RefreshHC();
    void RefreshParcel(int newAmount);

    // ---- the HUD: inventory strip ----
    void RefreshInventory(const std::shared_ptr<CropData>& type, int amount);
    // By price with inflation, the dearest first (equal prices keep their order).
    void ReorderInventory();
    void RemoveCell(const std::shared_ptr<CropData>& type, bool reorder);
    void ClearInventory();
    bool HasInventoryCell(const std::shared_ptr<CropData>& data) const;
    InventoryCell* GetInventoryCell(const std::shared_ptr<CropData>& data) const;
    void ToggleInventoryGains();
    void CloseInventoryGains();
    void RefreshGains();
    bool IsShowingGains() const { return _showGains; }

    // ---- the HUD: flying pick-ups ----
    // A crop's icon flies between its strip cell and a world point; onComplete runs on arrival.
    void FlyCrop(const std::shared_ptr<CropData>& type, const engine::Vector3& startPosWorld, float duration, float delay,
                 bool toInventory, bool tweenScale, std::function<void()> onComplete);
    // From a world point to a HUD rect (backWard: the other way, the far end following the
    // camera), on a curved path.
    void FlySprite(const engine::Vector3& startPosWorld, engine::RectTransform* EndPosRT,
                   const std::shared_ptr<engine::Sprite>& sprite, float scale, float duration, float delay,
                   bool backWard, bool tweenScaleToOne, std::function<void()> onComplete);
    void FlySprite(engine::RectTransform* startRT, engine::RectTransform* EndPosRT,
                   const std::shared_ptr<engine::Sprite>& sprite, float scale, float duration, float delay,
                   bool backWard, bool tweenScaleToOne, std::function<void()> onComplete);
    void FlyCoin(const engine::Vector3& startPosWorld, float scale, float duration, float delay);
    void FlyParcel(const engine::Vector3& startPosWorld, const std::shared_ptr<engine::Sprite>& sprite, float scale,
                   float duration, float delay);
    void FlyHC(const engine::Vector3& startPosWorld, const std::shared_ptr<engine::Sprite>& sprite, float scale,
               float duration, float delay);
    ::FlySprite* GrabFlySprite();
    void DropFlySprite(::FlySprite* flySprite);
    // `from`'s place in `to`'s anchored space.
    static engine::Vector2 switchToRectTransform(const engine::RectTransform* from, const engine::RectTransform* to);

    // ---- the HUD: super farmer ----
    void TweenSFBars(float fillAmount);
    // The timer's text: minutes and seconds, with the hours in front from an hour on.
    static std::string SuperFarmerTimerText(const engine::TimeSpan& remaining);

    // ---- gain labels and barn gauges ----
    void SpawnPoppingText(const std::string& amount, const engine::Vector3& position);
    void SpawnPoppingText(const std::string& amount, const engine::Vector3& position, const engine::Color& color,
                          float scale, bool useCoinPicto);
    // A crop's level label over a world point.
    void SpawnProduceLevelText(const std::shared_ptr<CropData>& data, const engine::Vector3& position);
    BarnHUD* SpawnHUDForBarn(Barn& barn);
    const std::vector<engine::Ref<::BarnHUD>>& BarnHUDs() const { return _barnHUDs; }

    void CheckDevice() override;
    void HandleBackButton() override;
    // The mini-game screen's close: ends the running mini-game.
    void OnClick_CloseMiniGame();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    const Pool<engine::Ref<::FlySprite>>* FlySprites() const { return _flySprites.get(); }

private:
    void RegisterCommands();
    void UpdateInventoryScale();
    // A screen point's place in GameScreen's anchored space.
    engine::Vector2 ScreenToGameScreen(const engine::Vector2& screen) const;
    void Fly(::FlySprite* sprite, engine::Vector2 start, engine::Vector2 end, const engine::Vector3* followWorld,
             float duration, float delay, bool backWard, bool tweenScaleToOne, std::function<void()> onComplete);

    static inline UIController* _instance = nullptr;
    bool _showGains = false;
    engine::Tween _sfBarTween;
    std::unique_ptr<Pool<engine::Ref<::FlySprite>>> _flySprites;
    std::vector<engine::Ref<::BarnHUD>> _barnHUDs;

public:
    // The shared speech bubble over whoever talks.
    engine::Ref<class MerchandBubble> Bubble;
    // Offers that wait on the seaplane and the service characters.
    void ProposeHydravion(class Hydravion* plane);
    void TryProposePNJButton(class SpecialPNJ* pnj) {}
};
