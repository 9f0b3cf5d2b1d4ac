/*
 * Runs the game's interface: it switches between the game, mini-game and shop screens, opens
 * pop-ups, keeps the inventory strip and sends icons flying between the world and the counters.
 * Other code reaches it through Instance(), and the scene objects it works on are held as
 * references that are checked before use, so a missing one usually just skips its step. Start
 * builds the sprite pool that flights draw from; until then a flight request does nothing. Flights
 * share one coordinate space, that of the game screen, and end by handing their sprite back. The
 * back key walks through what may be open, in a fixed order of priority, before it offers to leave
 * the game.
 */
#include "ui/UIController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "actors/PlayerController.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/animation/Animation.h"
#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "minigames/FishingSpot.h"
#include "minigames/MiniGameFishing.h"
#include "monetisation/ExitDetector.h"
#include "monetisation/GiftConfirmPopup.h"
#include "monetisation/InteractionButtonRV.h"
#include "monetisation/PiggyBankButton.h"
#include "monetisation/PopUpAd.h"
#include "monetisation/PopUpPiggyBank.h"
#include "monetisation/ShopVIPConfirmPopup.h"
#include "monetisation/VornAdsManager.h"
#include "ui/BarnHUD.h"
#include "ui/ButtonBike.h"
#include "ui/CollectConfirmPopup.h"
#include "ui/CustomButton.h"
#include "ui/FlySprite.h"
#include "ui/InventoryCell.h"
#include "ui/MiniMapController.h"
#include "ui/ModalScreens.h"
#include "ui/PopUpRecap.h"
#include "ui/PopUpSettings.h"
#include "ui/PopUpTravelInfo.h"
#include "ui/PoppingTextGain.h"
#include "ui/PopupRain.h"
#include "ui/PopupWorker.h"
#include "ui/SellConfirmPopup.h"
#include "ui/ShopConfirmPopup.h"
#include "ui/ShopPanel.h"
#include "ui/ShopSkinConfirmPopup.h"
#include "ui/SkinShopView.h"
#include "ui/TutoManager.h"
#include "ui/UnlockSkinTuto.h"
#include "ui/localization/LocalizationManager.h"
#include "world/FieldSign.h"
#include "world/SuperFarmerManager.h"
#include "world/ToolBox.h"

using engine::Log;

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {
// An empty reference is skipped silently, so callers can switch optional objects without checking
// them first.
void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.Get()) g->SetActive(active);
}
// The same for a reference to a component: the whole object that carries it is switched, not just
// the component.
template <class T>
void SetObjectActive(const Ref<T>& c, bool active) {
    if (T* t = c.Get()) t->gameObject()->SetActive(active);
}
void Haptic(HapticKind kind) { GameController::TriggerHaptics(kind); }
// Being in the tutorial means that a current step parcel is set; with no TutoManager in the scene
// the answer is no.
bool InTutorial() {
    TutoManager* tutorial = TutoManager::Instance();
    return tutorial && tutorial->IsInTutorial();
}
void HideTutoHand() {
    if (TutoManager* tutorial = TutoManager::Instance()) tutorial->HideTutoHand();
}
// Without a localisation manager the key itself comes back, so the player sees the raw key rather
// than an empty text.
std::string Localized(const std::string& key) {
    LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Localize(key) : key;
}
engine::Camera* GameCamera() {
    GameController* game = GameController::Instance();
    return game ? game->GameCamera.Get() : nullptr;
}
// Drops the depth that the camera returns. Without a game camera the world's x and y pass through
// unchanged, so callers still get a point, though not a meaningful place on the screen.
Vector2 ScreenOf(const Vector3& world) {
    engine::Camera* camera = GameCamera();
    const Vector3 p = camera ? camera->WorldToScreenPoint(world) : world;
    return {p.x, p.y};
}
}  // namespace

// Searches the scene only while no controller is known. Awake normally fills the pointer; the
// search serves callers that ask earlier. While nothing is found the result is null and the next
// call searches again, so callers must check it.
UIController* UIController::Instance() {
    if (!_instance) _instance = engine::SceneManager::Instance().FindObjectOfType<UIController>(true);
    return _instance;
}

// ---- life cycle ----

void UIController::Awake() {
    IdleUI::Awake();
    _instance = this;
    CheckDevice();
}

// Registered whenever the controller is enabled (not only when it wakes), so that a controller
// disabled and enabled again keeps its commands.
void UIController::OnEnable() { RegisterCommands(); }

// Uses the same instance id that RegisterCommands registers under, which is what ties the commands
// to this controller. A command registered under another id would stay behind.
void UIController::OnDisable() { engine::Console::Unregister(GetInstanceID()); }

void UIController::OnDestroy() {
    IdleUI::OnDestroy();
    // Cleared only when it still points here: if another controller has woken in the meantime and
    // taken the pointer, destroying this one must not wipe it.
    if (_instance == this) _instance = nullptr;
}

// Does nothing unless PF_DEV_TOOLS is defined, so no game feature may depend on these commands.
void UIController::RegisterCommands() {
#ifdef PF_DEV_TOOLS
    RegisterShellCommands();
    using engine::Console;
    // The commands capture a reference instead of `this` and look it up at each call, so one that
    // runs after the controller is gone does nothing.
    Ref<UIController> self(this);
    auto with = [self](void (UIController::*action)()) {
        return [self, action](const Console::Args&) {
            if (UIController* ui = self.Get()) (ui->*action)();
        };
    };
    Console::Register(GetInstanceID(), "OpenShop", {}, [self](const Console::Args&) {
        if (UIController* ui = self.Get()) ui->OpenShopWithIndex(0);
    }, "opens the shop on its home panel");
    Console::Register(GetInstanceID(), "OpenPopUpSettings", {}, with(&UIController::OpenPopUpSettings),
                      "opens the settings");
    Console::Register(GetInstanceID(), "ShowUnlockSkinTuto", {}, with(&UIController::ShowUnlockSkinTuto),
                      "starts the skin-unlock tutorial");
#endif
}

// Puts the interface into its opening state: mini-game and ad screens off, strip in its base view,
// confirm pop-ups and skin shop closed. The sprite pool is built here too, so flights work from
// this point on.
void UIController::Start() {
    IdleUI::Start();
    if (::ToolBox* tools = ToolBox.Get()) tools->HideTools();
    SetActive(MiniGameScreen, false);
    SetObjectActive(AdScreen, false);
    SetActive(InventorySwapButtonBackRoot, false);
    SetObjectActive(TapToSkipButton, false);
    SetActive(InventorySwapButtonBaseRoot, true);

    Ref<UIController> self(this);
    // The three functions make a sprite, switch it on when it is grabbed and switch it off when it
    // is dropped. Making one can fail and yield an empty reference, so the other two check theirs,
    // and whoever grabs a sprite must check for null as well.
    _flySprites = std::make_unique<Pool<Ref<::FlySprite>>>(
        [self]() -> Ref<::FlySprite> {
            UIController* ui = self.Get();
            if (!ui || !ui->FlySpritePrefab.IsSet()) return {};
            GameObject* go = ui->FlySpritePrefab.Instantiate(ui->SpritesRoot.Get());
            ::FlySprite* sprite = go ? go->GetComponent<::FlySprite>() : nullptr;
            // A copy without the component is of no use to a flight; it is destroyed here,
            // otherwise it would remain under SpritesRoot with nothing holding it.
            if (!sprite) {
                Log::Errorf("FlySpritePrefab '{}' has no FlySprite", ui->FlySpritePrefab.name);
                if (go) engine::Object::Destroy(go);
                return {};
            }
            // A new sprite starts switched off, the same state a dropped one is in, so the pool's
            // stock looks alike whether or not a sprite has flown before.
            go->SetActive(false);
            return sprite;
        },
        [](Ref<::FlySprite> s) {
            if (::FlySprite* f = s.Get()) f->gameObject()->SetActive(true);
        },
        [](Ref<::FlySprite> s) {
            if (::FlySprite* f = s.Get()) f->gameObject()->SetActive(false);
        },
        FlySpritePrefab.IsSet() ? 30 : 0, "FlySprite", 2147483647);

    STRING_EXITMSG = Localized("ExitMsg");
    HideAllConfirmPopup();
    SetObjectActive(skinShopView, false);

    // The strip's swap button flips the gain view.
    if (GameObject* swap = InventorySwapButton.Get()) {
        // Just one of the two button kinds gets the handler. If an object carried both and both
        // were wired, a single click would toggle twice and the strip would end up where it began.
        if (auto* button = swap->GetComponent<CustomButton>())
            button->OnButtonClicked.Subscribe(this, [self] {
                if (UIController* ui = self.Get()) ui->ToggleInventoryGains();
            });
        else if (auto* plain = swap->GetComponent<engine::Button>())
            plain->OnClick.AddListener([self] {
                if (UIController* ui = self.Get()) ui->ToggleInventoryGains();
            });
    }
}

// Waits until the game is initialised, because both the save and the GameController are read
// below. The timer text is rebuilt only while its label is visible and the super farmer mode is
// on.
void UIController::Update() {
    if (!GameManagerBase::IsGameInitialized()) return;
    GameController* game = GameController::Instance();
    if (!game) return;
    engine::Text* timer = SFTimer.Get();
    auto save = GameController::GameSave();
    if (game->SuperFarmerManager && timer && timer->gameObject()->activeInHierarchy() && save &&
        save->SuperFarmerSave && save->SuperFarmerSave->IsSuperFarmerModeOn()) {
        timer->SetText(SuperFarmerTimerText(save->SuperFarmerSave->RemainingSuperFarmerTime()));
        // While TweenSFBars is animating, the bars are left alone; writing the live fraction in
        // each frame would overwrite the value the tween has just set. The handle is emptied when
        // the tween completes, and this branch takes over again.
        if (!_sfBarTween.IsActive()) {
            const float fill = game->SuperFarmerManager->RemainingTimePerFrac();
            if (engine::Image* bar = SFFillBar1.Get()) bar->FillAmount = fill;
            if (engine::Image* bar = SFFillBar2.Get()) bar->FillAmount = fill;
        }
    }
    // The free chest's badge is checked on one frame in 60, roughly once a second at 60 frames per
    // second, so it can appear or vanish slightly late. OnInitialized sets it once without that
    // wait.
    if (engine::Time::FrameCount() % 60 == 0) SetActive(Pastille, game->IsFreeChestClaimable());
}

// ---- device layout ----

void UIController::CheckDevice() {
    IdleUI::CheckDevice();
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    // Height over width, so larger means taller: 1080 by 2400 gives about 2.22. A width of 0 gives
    // 0 instead of a division by zero, and is then treated as a screen that is not tall.
    const float ratio = w > 0 ? static_cast<float>(h) / static_cast<float>(w) : 0.0f;
    if (engine::CanvasScaler* scaler = Scaler()) scaler->MatchWidthOrHeight = 1;
    // On screens taller than TallPhoneRatio the header and the inventory strip both move down by
    // 50 units. They share one offset so that their distance to each other stays the same.
    const float y = ratio > TallPhoneRatio ? -50.0f : 0.0f;
    if (engine::RectTransform* header = Header.Get()) header->SetAnchoredPosition({0, y});
    if (engine::RectTransform* strip = InventoryRoot.Get()) strip->SetAnchoredPosition3D({0, y, 0});
}

// ---- proposals ----

void UIController::ProposeTool(IDetectable* detectable, int toolIndex) {
    if (::ToolBox* tools = ToolBox.Get()) tools->ShowTools(detectable, toolIndex);
}

void UIController::TryProposeFishing(FishingSpot* spot) {
    if (::ToolBox* tools = ToolBox.Get()) tools->ShowTools(spot, -1);
}

void UIController::Hidetool() {
    if (::ToolBox* tools = ToolBox.Get()) tools->HideTools();
}

// Hands the callback over to the button. If the button is missing the callback is dropped, but the
// buttons' root is shown all the same.
void UIController::TryProposeFishAgain(FishingSpot& spot, std::function<void()> onClick) {
    if (InteractionButtonRV* button = MiniGameInteractionRVButton.Get())
        button->Init(spot.FishingPicto, std::move(onClick), VornAdsManager::double_zozi);
    SetActive(MiniGameButtonsRoot, true);
}

// ---- screens ----

void UIController::ShowMiniGameScreen() {
    SetActive(MiniGameScreen, true);
    if (MiniMapController* map = MiniMapController::Instance()) map->CloseInstant();
}

// Switches off both the game and the mini-game screen. The signs hang under a root of their own,
// so hiding the game screen is not relied on to hide them and they are switched separately.
void UIController::HideAll() {
    SetActive(GameScreen, false);
    SetActive(MiniGameScreen, false);
    SetActive(MiniGameButtonsRoot, false);
    SetObjectActive(CloseMiniGameButton, false);
    if (engine::Transform* signs = SignRoot.Get()) signs->gameObject()->SetActive(false);
}

// Goes back to the game screen with its signs. The progress bar is switched on again so that a
// mini-game which hid it does not leave it hidden for the next one. MiniGameButtonsRoot and the
// close button are not touched here.
void UIController::QuitMiniGameScreen() {
    SetActive(GameScreen, true);
    SetActive(MiniGameScreen, false);
    SetActive(MiniGameProgressBar, true);
    if (engine::Transform* signs = SignRoot.Get()) signs->gameObject()->SetActive(true);
    if (MiniMapController* map = MiniMapController::Instance()) map->CloseInstant();
}

// The tutorial's hand is put away first, since the thing it points at is about to be covered. The
// game screen goes off while the shop is open; closing the shop through CloseShop brings it back,
// closing the panel directly would not.
void UIController::OpenShop(int panelIdx, HumanController* skinOwner) {
    HideTutoHand();
    if (::ShopPanel* shop = ShopPanel.Get()) shop->Open(panelIdx, skinOwner);
    SetActive(GameScreen, false);
    Haptic(HapticKind::SelectionChange);
}

// Opens the shop on behalf of the player, whose skins it then deals with; without a game the owner
// is null.
void UIController::OpenShopWithIndex(int panelIdx) {
    GameController* game = GameController::Instance();
    OpenShop(panelIdx, game ? game->Player.Get() : nullptr);
}

void UIController::CloseShop() {
    if (::ShopPanel* shop = ShopPanel.Get()) shop->Close();
    Haptic(HapticKind::SelectionChange);
    // While PopupRain is up the game screen stays hidden under it, so the method stops before
    // showing it. The panel is already closed and the haptic played by then. CloseSkinShop follows
    // the same rule.
    if (PopupRain::isShowing()) return;
    SetActive(GameScreen, true);
    if (GameObject* button = ShopButton.Get())
        if (auto* animation = button->GetComponent<engine::Animation>()) animation->Play("ShopButtonIdle");
}

void UIController::OpenSkinShop() {
    SetObjectActive(skinShopView, true);
    SetActive(GameScreen, false);
    Haptic(HapticKind::SelectionChange);
}

void UIController::CloseSkinShop() {
    SetObjectActive(skinShopView, false);
    Haptic(HapticKind::SelectionChange);
    if (!PopupRain::isShowing()) SetActive(GameScreen, true);
}

void UIController::OpenPopUpSettings() { SetObjectActive(PopUpSettings, true); }

void UIController::OpenPiggyBankPopUp() {
    if (::PopUpPiggyBank* piggy = PopUpPiggyBank.Get()) piggy->Show();
    Haptic(HapticKind::SelectionChange);
    if (InTutorial()) HideTutoHand();
}

void UIController::RefreshPiggyBankButton(bool bounce) {
    if (::PiggyBankButton* button = PiggyBankButton.Get()) button->Refresh(bounce);
}

void UIController::TriggerHapticsSelectionChange() { Haptic(HapticKind::SelectionChange); }

void UIController::ShowCollectConfirmPopup() {
    if (auto* p = collectConfirmPopup.Get()) p->Show();
}
void UIController::ShowSellConfirmPopup() {
    if (auto* p = sellConfirmPopup.Get()) p->Show();
}
void UIController::ShowGiftConfirmPopup() {
    if (auto* p = giftConfirmPopup.Get()) p->Show();
}
void UIController::ShowShopConfirmPopup() {
    if (auto* p = shopConfirmPopup.Get()) p->Show();
}
void UIController::ShowShopSkinConfirmPopup() {
    if (auto* p = shopSkinConfirmPopup.Get()) p->Show();
}
void UIController::ShowShopVIPConfirmPopup() {
    if (auto* p = shopVIPConfirmPopup.Get()) p->Show();
}

// The casts bring six popup types to their common base so that one loop can hide them. An empty
// reference gives a null pointer, which stays null through the cast and is skipped.
void UIController::HideAllConfirmPopup() {
    for (PanelBase* panel : {static_cast<PanelBase*>(collectConfirmPopup.Get()),
                             static_cast<PanelBase*>(sellConfirmPopup.Get()),
                             static_cast<PanelBase*>(giftConfirmPopup.Get()),
                             static_cast<PanelBase*>(shopConfirmPopup.Get()),
                             static_cast<PanelBase*>(shopSkinConfirmPopup.Get()),
                             static_cast<PanelBase*>(shopVIPConfirmPopup.Get())})
        if (panel) panel->Hide();
}

void UIController::ShowUnlockSkinTuto() {
    if (::UnlockSkinTuto* tuto = UnlockSkinTuto.Get()) tuto->LaunchTuto();
}

// Counts more than pop-ups: the mini-game screen and the open map also answer yes. Without a map
// controller the last test is simply false.
bool UIController::IsShowingPopup() const {
    if (ModalScreens::Any()) return true;
    if (const GameObject* screen = MiniGameScreen.Get(); screen && screen->activeInHierarchy()) return true;
    if (const ::PopUpPiggyBank* piggyBank = PopUpPiggyBank.Get(); piggyBank && piggyBank->IsOpened()) return true;
    const MiniMapController* map = MiniMapController::Instance();
    return map && map->gameObject()->activeInHierarchy();
}

// The three texts are localisation keys, not finished sentences. An empty decline key stays empty
// instead of being looked up.
void UIController::ShowLocMessage(const std::string& description, const std::string& accept,
                                  const std::string& decline, PopupCompleteCallback callback) {
    // Shown and answered by the player: nobody's acceptance is taken for granted.
    ShowMessage("", Localized(description), Localized(accept), decline.empty() ? std::string() : Localized(decline),
                nullptr, std::move(callback));
}

// ---- start hooks ----

void UIController::OnInitialized() {
    // Sets the badge straight away; Update alone would leave it in its scene state until the next
    // 60th frame.
    if (GameController* game = GameController::Instance()) SetActive(Pastille, game->IsFreeChestClaimable());
    if (ButtonBike* bike = BikeButton.Get()) bike->RefreshVisual();
    RefreshPiggyBankButton(false);
}

void UIController::OnTutoEnded() {
    Haptic(HapticKind::Success);
    if (ButtonBike* bike = BikeButton.Get()) bike->RefreshActive();
    if (GameObject* button = ShopButton.Get())
        if (auto* animation = button->GetComponent<engine::Animation>()) animation->Play();
    RefreshHC();
}

// ---- signs ----

namespace {
// A copy of the sign's template under the signs' root, or none.
FieldSign* NewSign(const engine::TemplateRef& sign, engine::Transform* root) {
    // Null comes back when no template is set or when the copy has no FieldSign. In the latter
    // case the copy is destroyed, as it would otherwise sit under the root as a sign nobody fills.
    if (!sign.IsSet()) return nullptr;
    GameObject* go = sign.Instantiate(root);
    FieldSign* made = go ? go->GetComponent<FieldSign>() : nullptr;
    if (!made && go) engine::Object::Destroy(go);
    return made;
}
}  // namespace

// The result may be null. The sign belongs to the scene under SignRoot, and ClearFieldsSigns
// destroys it there, so a caller must not go on using the plain pointer after that call.
FieldSign* UIController::ShowSign(Field& field) {
    FieldSign* sign = NewSign(Sign, SignRoot.Get());
    if (sign) sign->Init(field);
    return sign;
}

// `root` is passed on to the sign's Init; the sign itself still hangs under SignRoot, as a field's
// does, and is cleared together with them.
FieldSign* UIController::ShowSign(Tree& tree, engine::Transform* root) {
    FieldSign* sign = NewSign(Sign, SignRoot.Get());
    if (sign) sign->Init(tree, root);
    return sign;
}

// Works by parent and not from a list: whatever hangs under SignRoot goes, signs of trees
// included.
void UIController::ClearFieldsSigns() {
    engine::Transform* root = SignRoot.Get();
    if (!root) return;
    for (engine::Transform* child : root->Children()) engine::Object::Destroy(child->gameObject());
}

// ---- the tap ripple ----

void UIController::TriggerRiddle() {
    const Vector3 pointer = engine::Input::MousePosition();
    TriggerRiddle({pointer.x, pointer.y, 0});
}

// Restarts the single ripple image at the given point, so a second tap moves the running ripple
// instead of adding another.
void UIController::TriggerRiddle(const Vector3& position) {
    engine::Image* ripple = RiddleImage.Get();
    if (!ripple) return;
    engine::Transform* t = ripple->transform();
    t->SetPosition(position);
    t->SetAsLastSibling();
    ripple->gameObject()->SetActive(true);
    // The previous ripple may still be running. Its fade targets the image and its scale targets
    // the transform, hence two kills. They come before the reset below, otherwise the old tweens
    // would keep writing over the new scale and alpha, and the old fade would switch the image off
    // in the middle of the new ripple.
    engine::Tweens::Kill(ripple);
    engine::Tweens::Kill(t);
    t->SetLocalScale(Vector3::One() * RiddleSizeMin);
    ripple->Color.a = 1;
    engine::TransformTweens::Scale(t, RiddleSizeMax, RiddleTime).SetUpdate(true).SetLink(ripple->gameObject());
    Ref<engine::Image> image(ripple);
    engine::UiTweens::Fade(ripple, 0, RiddleTime).SetUpdate(true).SetLink(ripple->gameObject()).OnComplete([image] {
        if (engine::Image* i = image.Get()) i->gameObject()->SetActive(false);
    });
}

// ---- counters ----

void UIController::RefreshCoin(const HugeNumber& newAmount) {
    if (engine::Text* t = CoinText.Get()) t->SetText(newAmount.ToString(1, true));
}

void UIController::RefreshHC() {
    auto save = GameController::GameSave();
    if (engine::Text* t = HCText.Get(); t && save) t->SetText(std::to_string(save->HCBalance));
}

void UIController::RefreshParcel(int newAmount) {
    if (engine::Text* t = ParcelText.Get()) t->SetText(std::to_string(newAmount));
}

// ---- inventory strip ----

InventoryCell* UIController::GetInventoryCell(const std::shared_ptr<CropData>& data) const {
    // Compares pointers, not contents: two CropData objects that describe the same crop would
    // count as two crops. Empty references in the list are passed over.
    for (const auto& c : Inventory)
        if (InventoryCell* cell = c.Get(); cell && cell->Data == data) return cell;
    return nullptr;
}

bool UIController::HasInventoryCell(const std::shared_ptr<CropData>& data) const {
    return GetInventoryCell(data) != nullptr;
}

// Updates the crop's cell, or makes one the first time the crop turns up. An amount of 0 gets no
// special treatment here: it does not remove a cell, and a crop without one still receives a new
// cell.
void UIController::RefreshInventory(const std::shared_ptr<CropData>& type, int amount) {
    if (InventoryCell* cell = GetInventoryCell(type)) {
        cell->Refresh(amount);
        UpdateInventoryScale();
        return;
    }
    if (!InventoryCellPrefab.IsSet() || !type) return;
    GameObject* go = InventoryCellPrefab.Instantiate(InventoryContent.Get());
    InventoryCell* cell = go ? go->GetComponent<InventoryCell>() : nullptr;
    if (!cell) {
        Log::Errorf("InventoryCellPrefab '{}' has no InventoryCell", InventoryCellPrefab.name);
        if (go) engine::Object::Destroy(go);
        return;
    }
    cell->Init(type, amount);
    // The strip may already be in its gain view; a new cell has to join it, or it would differ
    // from its neighbours until the next toggle.
    if (_showGains) cell->ToggleGains(true);
    Inventory.emplace_back(cell);
    // The new cell was appended at the end, so it has to be sorted into its place. The scale
    // follows, since one more cell may no longer fit.
    ReorderInventory();
    UpdateInventoryScale();
}

// Sorts the strip by price, dearest first, and shows the swap button only when there is at least
// one cell.
void UIController::ReorderInventory() {
    // Must come first: the loop below reads c->Data without a check, and a cell already being
    // destroyed should not take up a place in the order.
    std::erase_if(Inventory, [](const Ref<InventoryCell>& c) { return !c || c->IsDestroying(); });
    SetActive(InventorySwapButton, !Inventory.empty());
    std::vector<std::pair<HugeNumber, Ref<InventoryCell>>> priced;
    priced.reserve(Inventory.size());
    // Each price is worked out once, before sorting, so it cannot change between two comparisons.
    // Prices of 5, 20 and 20 end up as 20, 20, 5, with the two equal ones in their earlier order.
    for (const auto& c : Inventory) priced.emplace_back(GameController::GetCropPriceWithInflation(c->Data), c);
    // Stable: crops of one price stay in the order they came.
    std::stable_sort(priced.begin(), priced.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
    // The list and the order of the objects on screen are rewritten together, so an index in
    // Inventory is also the cell's place in the strip. Both vectors have the same length because
    // dead entries were removed before `priced` was filled.
    for (size_t i = 0; i < priced.size(); ++i) {
        Inventory[i] = priced[i].second;
        Inventory[i]->transform()->SetSiblingIndex(static_cast<int>(i));
    }
}

void UIController::UpdateInventoryScale() {
    engine::Transform* content = InventoryContent.Get();
    const size_t n = Inventory.size();
    // With no cells the division below would have a zero divisor, so the scale is left as it was.
    if (!content || n == 0) return;
    auto* rt = engine::RectTransform::Of(content->gameObject());
    const float height = rt ? rt->ParentRect().height : 0.0f;
    auto* layout = content->gameObject()->GetComponent<engine::VerticalLayoutGroup>();
    const float spacing = layout ? layout->Spacing : 0.0f;
    // Shrinks the strip until its cells fit the parent's height, counting 100 units plus the
    // spacing for each, and does not enlarge it beyond 1. With a height of 880, a spacing of 10
    // and 10 cells it is 880 / 1100 = 0.8; with 5 cells it is 1.6, cut to 1.
    const float s = std::min(1.0f, height / ((spacing + 100.0f) * static_cast<float>(n)));
    content->SetLocalScale({s, s, 1});
}

// `type` may refer to the Data inside the cell being removed, as it does when ClearInventory
// calls, so it must not be read once the cell has been destroyed. A crop without a cell is
// ignored.
void UIController::RemoveCell(const std::shared_ptr<CropData>& type, bool reorder) {
    InventoryCell* cell = GetInventoryCell(type);
    if (!cell) return;
    // The entry leaves the list before its object is destroyed, so the list does not keep a cell
    // that is on its way out.
    std::erase_if(Inventory, [cell](const Ref<InventoryCell>& c) { return c.Get() == cell; });
    engine::Object::Destroy(cell->gameObject());
    if (reorder) ReorderInventory();
}

void UIController::ClearInventory() {
    for (auto it = Inventory.rbegin(); it != Inventory.rend();) {
        InventoryCell* cell = it->Get();
        ++it;
        if (cell) RemoveCell(cell->Data, false);
    }
    // Drops the empty references that the loop passed over. The cells were removed without
    // reordering, as sorting a strip that is being emptied would be wasted work.
    Inventory.clear();
}

// Flips the whole strip at once: the two faces of the swap button, which exclude each other, the
// strip's position, 40 units further left in the gain view, and the cells. A cell made later picks
// up the view from _showGains in RefreshInventory.
void UIController::ToggleInventoryGains() {
    _showGains = !_showGains;
    SetActive(InventorySwapButtonBackRoot, _showGains);
    SetActive(InventorySwapButtonBaseRoot, !_showGains);
    if (engine::RectTransform* root = InventoryScaleRoot.Get())
        root->SetAnchoredPosition(_showGains ? Vector2(-40, -115) : Vector2(0, -115));
    for (const auto& c : Inventory)
        if (InventoryCell* cell = c.Get()) cell->ToggleGains(_showGains);
}

// Goes through the toggle so that button, position and cells return together; calling it with the
// view already closed changes nothing.
void UIController::CloseInventoryGains() {
    if (_showGains) ToggleInventoryGains();
}

void UIController::RefreshGains() {
    if (!_showGains) return;
    for (const auto& c : Inventory)
        if (InventoryCell* cell = c.Get()) cell->ToggleGains(true);
}

// ---- flying pick-ups ----

Vector2 UIController::switchToRectTransform(const engine::RectTransform* from, const engine::RectTransform* to) {
    if (!from || !to) return Vector2::Zero();
    const engine::Rect fr = from->GetRect();
    const Vector3 world = from->transform()->Position();
    // No camera is passed: interface positions are taken as screen positions, which is also how
    // FlySprite places its sprite. The added term shifts by the distance between pivot and rect
    // origin. For a rect 200 wide with pivot 0.5 and XMin at -100 it is 200 * 0.5 - 100 = 0, so it
    // matters only where the two differ.
    const Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(nullptr, world) +
                           Vector2(fr.width * from->Pivot().x + fr.XMin(), fr.height * from->Pivot().y + fr.YMin());
    Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(to, screen, nullptr, local);
    const engine::Rect tr = to->GetRect();
    return to->AnchoredPosition() + local -
           Vector2(tr.width * to->Pivot().x + tr.XMin(), tr.height * to->Pivot().y + tr.YMin());
}

// The second half of switchToRectTransform for a bare screen point. Its result lies in the same
// space as the ends FlySprite works out, so Fly can replace one of them with it during a flight.
// Without a game screen the point comes back unchanged.
Vector2 UIController::ScreenToGameScreen(const Vector2& screen) const {
    const GameObject* screenObject = GameScreen.Get();
    const engine::RectTransform* to = screenObject ? engine::RectTransform::Of(screenObject) : nullptr;
    if (!to) return screen;
    Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(to, screen, nullptr, local);
    const engine::Rect tr = to->GetRect();
    return to->AnchoredPosition() + local -
           Vector2(tr.width * to->Pivot().x + tr.XMin(), tr.height * to->Pivot().y + tr.YMin());
}

::FlySprite* UIController::GrabFlySprite() { return _flySprites ? _flySprites->Grab().Get() : nullptr; }

// Accepts null, since the sprite may have been destroyed during its flight, and does nothing
// before Start has made the pool.
void UIController::DropFlySprite(::FlySprite* flySprite) {
    if (_flySprites && flySprite) _flySprites->Drop(flySprite);
}

// Moves a sprite that has already been initialised from start to end and gives it back to the pool
// on arrival. Both points must be in game screen coordinates. The tween outlives this call, so
// what its functions need is captured by value, by reference object or in shared storage.
void UIController::Fly(::FlySprite* sprite, Vector2 start, Vector2 end, const Vector3* followWorld, float duration,
                       float delay, bool backWard, bool tweenScaleToOne, std::function<void()> onComplete) {
    // A backward flight uses the same ends the other way round: it leaves the counter or cell and
    // lands on the world point.
    if (backWard) std::swap(start, end);
    // A bend of its own for every flight.
    const float px = engine::Random::Range(0.5f, 2.0f);
    const float py = engine::Random::Range(0.5f, 2.0f);
    // Read now because the caller's Init has just set the scale, and the pooled sprite may carry
    // another one on its next flight.
    const Vector3 startScale = sprite->transform()->LocalScale();
    // Hidden until the delay is over; OnStart shows it. Without this a delayed sprite would wait
    // in plain sight at its starting point.
    sprite->Hide();
    Ref<::FlySprite> item(sprite);
    Ref<UIController> self(this);
    // Only a backward flight ends at the world point, and that end shifts on the screen when the
    // camera moves. In a forward flight the world point is the start, which stays where it was at
    // launch.
    const bool follow = backWard && followWorld;
    // Copied because the pointer leads to the caller's argument, which may be gone by the time the
    // tween runs.
    const Vector3 world = followWorld ? *followWorld : Vector3::Zero();
    auto t = std::make_shared<float>(0.0f);
    auto far = std::make_shared<Vector2>(end);
    engine::Tween::To<float>([t] { return *t; },
                             [t, item, self, start, far, follow, world, px, py, startScale, tweenScaleToOne](float v) {
                                 *t = v;
                                 ::FlySprite* s = item.Get();
                                 UIController* ui = self.Get();
                                 if (!s || !ui) return;
                                 // Recomputed at each step, so the sprite still lands on the world
                                 // point after the camera has moved.
                                 if (follow) *far = ui->ScreenToGameScreen(ScreenOf(world));
                                 if (tweenScaleToOne)
                                     s->transform()->SetLocalScale(Vector3::Lerp(startScale, Vector3::One(), v));
                                 // Each axis has its own power of the progress, which bends the
                                 // path. With px 0.5 and py 2, at v = 0.25 the sprite has covered
                                 // half the way in x but only 0.0625 of it in y. At v = 1 both
                                 // powers are 1, so it arrives exactly at the end whatever the
                                 // bend.
                                 if (auto* rt = engine::RectTransform::Of(s->gameObject()))
                                     rt->SetAnchoredPosition({start.x + (far->x - start.x) * std::pow(v, px),
                                                              start.y + (far->y - start.y) * std::pow(v, py)});
                             },
                             1.0f, duration)
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .SetLink(sprite->gameObject())
        .OnStart([item] {
            if (::FlySprite* s = item.Get()) s->Show();
        })
        .OnComplete([item, self, done = std::move(onComplete)] {
            // The callback runs before the sprite returns to the pool, so a new flight started
            // from it cannot be given this same sprite.
            if (done) done();
            if (UIController* ui = self.Get()) ui->DropFlySprite(item.Get());
        });
}

void UIController::FlySprite(const Vector3& startPosWorld, engine::RectTransform* EndPosRT,
                             const std::shared_ptr<engine::Sprite>& sprite, float scale, float duration, float delay,
                             bool backWard, bool tweenScaleToOne, std::function<void()> onComplete) {
    ::FlySprite* fly = GrabFlySprite();
    // With no sprite to be had the flight is skipped, and onComplete is not called either, so
    // callers must not count on it for changes to the game's state.
    if (!fly) return;
    const Vector2 screen = ScreenOf(startPosWorld);
    // Init has to come before the start is measured: it puts the sprite at the world point's place
    // on the screen, and the start is then read back from the sprite's own rect.
    fly->Init(sprite, {screen.x, screen.y, 0}, scale);
    const GameObject* screenObject = GameScreen.Get();
    const engine::RectTransform* space = screenObject ? engine::RectTransform::Of(screenObject) : nullptr;
    const Vector2 start = switchToRectTransform(engine::RectTransform::Of(fly->gameObject()), space);
    // Without a target the end equals the start and the sprite stays on the spot for the whole
    // duration.
    const Vector2 end = EndPosRT ? switchToRectTransform(EndPosRT, space) : start;
    Fly(fly, start, end, &startPosWorld, duration, delay, backWard, tweenScaleToOne, std::move(onComplete));
}

// The variant between two interface elements. No world point is handed to Fly, so both ends stay
// fixed for the whole flight, even a backward one. Without startRT the flight starts at zero.
void UIController::FlySprite(engine::RectTransform* startRT, engine::RectTransform* EndPosRT,
                             const std::shared_ptr<engine::Sprite>& sprite, float scale, float duration, float delay,
                             bool backWard, bool tweenScaleToOne, std::function<void()> onComplete) {
    ::FlySprite* fly = GrabFlySprite();
    if (!fly) return;
    fly->Init(sprite, startRT ? startRT->transform()->Position() : Vector3::Zero(), scale);
    if (auto* rt = engine::RectTransform::Of(fly->gameObject()); rt && startRT) rt->SetAnchoredPosition(startRT->AnchoredPosition());
    const GameObject* screenObject = GameScreen.Get();
    const engine::RectTransform* space = screenObject ? engine::RectTransform::Of(screenObject) : nullptr;
    const Vector2 start = switchToRectTransform(startRT, space);
    const Vector2 end = EndPosRT ? switchToRectTransform(EndPosRT, space) : start;
    Fly(fly, start, end, nullptr, duration, delay, backWard, tweenScaleToOne, std::move(onComplete));
}

void UIController::FlyCrop(const std::shared_ptr<CropData>& type, const Vector3& startPosWorld, float duration,
                           float delay, bool toInventory, bool tweenScale, std::function<void()> onComplete) {
    if (!type) return;
    engine::RectTransform* target = nullptr;
    // Aims at the picture in the crop's cell, or at the strip as a whole while the crop has no
    // cell yet. With neither there is no flight and onComplete does not run.
    if (InventoryCell* cell = GetInventoryCell(type); cell && cell->Picto) target = cell->Picto->rectTransform();
    else if (engine::Transform* content = InventoryContent.Get()) target = engine::RectTransform::Of(content->gameObject());
    if (!target) return;
    auto icon = type->Icon.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(type->Icon);
    // `toInventory` is reversed into backWard: a crop taken out of the inventory flies from the
    // strip to the world point.
    FlySprite(startPosWorld, target, icon, type->DropSpriteScale, duration, delay, !toInventory, tweenScale,
              std::move(onComplete));
}

void UIController::FlyCoin(const Vector3& startPosWorld, float scale, float duration, float delay) {
    // The sound hangs on the flight's completion, so it is heard when the coin reaches the counter
    // and not when it sets off, and a coin that gets no sprite makes no sound.
    FlySprite(startPosWorld, CoinRoot.Get(), CoinSprite, scale, duration, delay, false, false, [] {
        if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->PlayOnce("Coin", false, 0.3f, 1, 0.001f);
    });
}

void UIController::FlyParcel(const Vector3& startPosWorld, const std::shared_ptr<engine::Sprite>& sprite, float scale,
                             float duration, float delay) {
    FlySprite(startPosWorld, ParcelRoot.Get(), sprite, scale, duration, delay, false, false, nullptr);
}

void UIController::FlyHC(const Vector3& startPosWorld, const std::shared_ptr<engine::Sprite>& sprite, float scale,
                         float duration, float delay) {
    FlySprite(startPosWorld, HCRoot.Get(), sprite, scale, duration, delay, false, false, nullptr);
}

// ---- super farmer ----

std::string UIController::SuperFarmerTimerText(const engine::TimeSpan& remaining) {
    // From an hour on the hours show too: "1:05:09" rather than a clock that reads "05:09".
    const long long total = static_cast<long long>(std::max(0.0, remaining.TotalSeconds()));
    // The fraction of a second is cut off and a negative rest counts as 0. So 754.9 seconds become
    // 754, which gives 0 hours, 12 minutes and 34 seconds, shown as "12:34".
    const long long hours = total / 3600, minutes = (total / 60) % 60, seconds = total % 60;
    char text[32];
    if (hours > 0) std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, seconds);
    else std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
    return text;
}

// The first bar jumps to the new value and the second glides there in half a second, which leaves
// the difference visible for a moment. Update keeps off both bars until the glide is over.
void UIController::TweenSFBars(float fillAmount) {
    if (engine::Image* bar = SFFillBar1.Get()) bar->FillAmount = fillAmount;
    engine::Image* bar = SFFillBar2.Get();
    if (!bar) return;
    // A glide still running from an earlier call is stopped first, otherwise two tweens would pull
    // the same bar towards different values.
    _sfBarTween.Kill();
    Ref<UIController> self(this);
    _sfBarTween = engine::UiTweens::FillAmount(bar, fillAmount, 0.5f)
                      .SetUpdate(engine::UpdateType::Fixed)
                      .SetLink(bar->gameObject())
                      .OnComplete([self] {
                          if (UIController* ui = self.Get()) ui->_sfBarTween = {};
                      });
}

// ---- gain labels and barn gauges ----

namespace {
// Takes a label from the GameController's pool. Null means there is no game, no pool or no usable
// label, and the spawning methods then show nothing.
PoppingTextGain* GrabGainLabel() {
    GameController* game = GameController::Instance();
    if (!game || !game->GainPool) return nullptr;
    GameObject* go = game->GainPool->Grab().Get();
    PoppingTextGain* label = go ? go->GetComponent<PoppingTextGain>() : nullptr;
    if (go && !label) {
        Log::Error("The gain label template has no PoppingTextGain");
        // Given back to the pool rather than destroyed, because the pool owns the object.
        game->GainPool->Drop(go);
    }
    return label;
}
}  // namespace

void UIController::SpawnPoppingText(const std::string& amount, const Vector3& position) {
    if (PoppingTextGain* label = GrabGainLabel()) label->Init(amount, position);
}

void UIController::SpawnPoppingText(const std::string& amount, const Vector3& position, const engine::Color& color,
                                    float scale, bool useCoinPicto) {
    if (PoppingTextGain* label = GrabGainLabel()) label->Init(amount, position, color, scale, useCoinPicto);
}

void UIController::SpawnProduceLevelText(const std::shared_ptr<CropData>& data, const Vector3& position) {
    if (PoppingTextGain* label = GrabGainLabel()) label->Init(data, position);
}

// Makes the barn's gauge and also keeps it in _barnHUDs. Null comes back when no prefab is set or
// the prefab lacks the component, so the caller has to check the result.
BarnHUD* UIController::SpawnHUDForBarn(Barn& barn) {
    if (!BarnHUDPrefab.IsSet()) return nullptr;
    GameObject* go = BarnHUDPrefab.Instantiate(BarnHUDRoot.Get());
    ::BarnHUD* hud = go ? go->GetComponent<::BarnHUD>() : nullptr;
    if (!hud) {
        Log::Errorf("BarnHUDPrefab '{}' has no BarnHUD", BarnHUDPrefab.name);
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    // Out of sight until the barn places it.
    go->transform()->SetPosition({1000, 1000, 1000});
    hud->Init(barn);
    _barnHUDs.emplace_back(hud);
    return hud;
}

// ---- back key ----

void UIController::OnClick_CloseMiniGame() {
    if (GameController* game = GameController::Instance()) game->CloseMiniGame();
}

// One press deals with one layer: the first case that applies acts and returns, so the order of
// the tests is the order of priority. A new kind of screen has to be put in at the right place,
// before the exit dialog at the end.
void UIController::HandleBackButton() {
    if (IsPopupOpened()) {
        // Both roots are tried in the same press, so a pop-up and an info pop-up that are open
        // together can close together.
        CloseLastActivePopUp(PopUpRoot.Get());
        CloseLastActivePopUp(PopUpInfoRoot.Get());
        return;
    }
    if (ShopPanel::IsOpened()) {
        // Goes through CloseShop and not straight to the panel, so that the game screen comes back
        // too.
        CloseShop();
        return;
    }
    if (::PopupWorker* worker = PopupWorker.Get(); worker && worker->IsOpened()) {
        // Calls the handler of the pop-up's own close button, so the key and the button have the
        // same effect. PopupRain is treated likewise further down.
        worker->OnCloseButtonClicked();
        return;
    }
    GameController* game = GameController::Instance();
    // Fishing ends by the back key only where its close button would end it.
    if (game && dynamic_cast<MiniGameFishing*>(game->CurrentMinigame())) {
        if (const CustomButton* close = CloseMiniGameButton.Get(); close && close->gameObject()->activeInHierarchy())
            game->CloseMiniGame();
        // Returns even when nothing was closed: during fishing the key is swallowed, or it would
        // fall through to the cases below. With no mini-game running the cast gives null and this
        // whole branch is passed by.
        return;
    }
    if (PopUpAd::isShowing()) {
        SetObjectActive(AdScreen, false);
        return;
    }
    if (::PopupRain* rain = PopupRain.Get(); rain && PopupRain::isShowing()) {
        rain->OnLetsGrowButtonClicked();
        return;
    }
    if (MiniMapController* map = MiniMapController::Instance(); map && map->gameObject()->activeInHierarchy()) {
        map->SetVisible(false, "back");
        return;
    }
    // In the other mini-games the key does nothing. This test has to stay ahead of the exit
    // dialog, which would otherwise open in the middle of one.
    if (game && game->IsInMiniGame) return;
    // The stick is let go before the dialog comes up, so a drag still held does not keep steering
    // the player behind it.
    if (game)
        if (PlayerController* player = game->Player.Get()) player->ReleaseStick();
    if (ExitDetector* exit = ExitDetector::Instance()) exit->OpenExitDialog();
    else AskExit();
}


void UIController::ProposeHydravion(Hydravion* plane) {
    if (::ToolBox* tools = ToolBox.Get()) tools->TryShowHydravion(plane);
}
