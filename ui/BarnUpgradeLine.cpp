/*
 * Runs one upgrade row, from drawing it to taking payment. The owner calls Init with the row
 * index, sets Cost, then calls Refresh for a coin price or RefreshAdButton for a video. Whichever
 * ran last has set the type that OnButtonClicked reads to choose the payment. A purchase ends by
 * raising OnUpgradeButtonClicked with the row index; the row changes no level itself.
 */
#include "ui/BarnUpgradeLine.h"

#include "actors/PlayerController.h"
#include "core/FarmSave.h"
#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "monetisation/VornAdsManager.h"
#include "ui/TutoManager.h"
#include "ui/localization/LocalizationManager.h"

namespace {
constexpr const char* kPlacement = "world_zozi";

std::string Localize(std::string_view key) {
    const LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Localize(key) : std::string(key);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}

void SetShown(const engine::Ref<engine::Text>& label, bool shown) {
    if (engine::Text* t = label.Get()) t->gameObject()->SetActive(shown);
}
}  // namespace

void BarnUpgradeLine::Awake() {
    // The listeners hold a checked reference rather than a bare pointer, so a click after the row
    // is gone does nothing.
    engine::Ref<BarnUpgradeLine> self(this);
    if (engine::Button* b = UpgradeButton.Get())
        b->OnClick.AddListener([self] {
            if (BarnUpgradeLine* l = self.Get()) l->OnButtonClicked();
        });
    if (engine::Button* b = SkinButton.Get())
        b->OnClick.AddListener([self] {
            if (BarnUpgradeLine* l = self.Get()) l->OnSKinButtonClicked();
        });
}

void BarnUpgradeLine::Init(int idx, const std::string& title) {
    _upgradeIdx = idx;
    SetText(Title, title);
}

void BarnUpgradeLine::SetLevelText(const std::string& levelString) {
    const LocalizationManager* loc = LocalizationManager::Instance();
    // An empty level clears the label instead of formatting LvlX with nothing; without a manager
    // the bare level is shown.
    SetText(LevelText, levelString.empty() ? std::string() : (loc ? loc->Format("LvlX", {levelString}) : levelString));
}

void BarnUpgradeLine::Refresh(const std::string& levelString, int upgradeLvl, bool isMaxed, bool canBeEnabled) {
    // One row can switch between the two forms, so this undoes what RefreshAdButton left: the
    // type, the gain, the play icon and the hidden price.
    _type = BehaviourType::Regular;
    SetLevelText(levelString);
    SetShown(HCGainRoot, false);
    if (engine::Image* play = PlayIcon.Get()) play->gameObject()->SetActive(false);
    SetShown(PriceRoot, true);
    SetText(CostText, Cost.ToString());
    if (engine::Image* icon = UpgradeLineIcon.Get()) icon->Color = canBeEnabled ? engine::Color::White() : PictoLockedColor;
    if (engine::Image* bg = Background.Get()) bg->Color = canBeEnabled ? PopupBackgroundColor : PopupLockedBackgroundColor;
    SetShown(MaxedText, isMaxed);
    engine::Button* button = UpgradeButton.Get();
    if (!button) return;
    button->gameObject()->SetActive(canBeEnabled && !isMaxed);
    GameController* game = GameController::Instance();
    // A balance equal to Cost is enough; without a game controller nothing is affordable.
    const bool affordable = game && !(game->CurrencyAmount() < Cost);
    // Grey wins over the other colours but leaves the button active, so OnButtonClicked has to
    // check the price again. Level -1 takes the unlock colour.
    if (auto* image = button->gameObject()->GetComponent<engine::Image>())
        image->Color = !affordable ? GrayedButtonColor : upgradeLvl == -1 ? UnlockColor : UpgradeColor;
}

void BarnUpgradeLine::RefreshAdButton(const std::string& levelString, bool isThirdWorkerAd) {
    SetLevelText(levelString);
    if (engine::Image* icon = UpgradeLineIcon.Get()) icon->Color = engine::Color::White();
    if (engine::Image* bg = Background.Get()) bg->Color = PopupBackgroundColor;
    if (engine::Button* button = UpgradeButton.Get()) button->gameObject()->SetActive(true);
    SetShown(PriceRoot, false);
    SetShown(MaxedText, false);
    _type = isThirdWorkerAd ? BehaviourType::ThirdWorkerAd : BehaviourType::AdGate;
    RefreshAdButtonVisuals();
}

// Touches neither the level text nor the type, so it can be run alone when video availability
// changes. Nothing here disables the button while no video is ready.
void BarnUpgradeLine::RefreshAdButtonVisuals() {
    if (engine::Image* play = PlayIcon.Get()) play->gameObject()->SetActive(VornAdsManager::showADIcon);
    SetText(ButtonText, Localize("Free"));
    const bool ready = VornAdsManager::isRewardedAvailableImmediately_withEvent(kPlacement);
    const GameController* game = GameController::Instance();
    SetShown(HCGainRoot, ready);
    if (ready) SetText(HCGainText, "+" + std::to_string(game ? game->RVHCGainAmount : 0));
    const ColorPair& colors = ready ? AdGateColors : AdGateNoAdColors;
    if (engine::Image* bg = Background.Get()) bg->Color = colors.Background;
    if (engine::Button* button = UpgradeButton.Get())
        if (auto* image = button->gameObject()->GetComponent<engine::Image>()) image->Color = colors.PlayButton;
}

void BarnUpgradeLine::Punch() {
    engine::Transform* t = transform();
    // Finishes a running punch first, so quick clicks do not start from a half-punched scale.
    // SetTarget below is what lets this call find the tween.
    engine::Tweens::Complete(t);
    engine::TransformTweens::PunchScale(t, engine::Vector3::One() * 0.1f, 0.3f).SetTarget(t).SetLink(gameObject());
}

void BarnUpgradeLine::OnButtonClicked() {
    GameController* game = GameController::Instance();
    if (!game) return;
    if (_type != BehaviourType::Regular) {
        Punch();
        engine::Ref<BarnUpgradeLine> self(this);
        VornAdsManager::showRewarded(kPlacement, [self](bool success) {
            // The answer can come after the popup or scene has changed, so the row and the
            // controller are checked afresh. Without success there is no drop and no event.
            BarnUpgradeLine* line = self.Get();
            GameController* game = GameController::Instance();
            if (!success || !line || !game) return;
            // With no player the drop spawns at the world origin.
            const engine::Vector3 at = game->Player ? game->Player->transform()->Position() : engine::Vector3::Zero();
            game->SpawnHCDrop(game->RVHCGainAmount, at, false);
            line->OnUpgradeButtonClicked.Raise(line->_upgradeIdx);
        });
        return;
    }
    // A price below zero is no price: the barn's list was too short to read one.
    if (Cost < HugeNumber(0) || game->CurrencyAmount() < Cost) return;
    // The first coin purchase on row 0 sets the saved flag and moves the tutorial on; later ones
    // find it set. The video path has returned above and does not get here.
    if (_upgradeIdx == 0)
        if (auto save = GameController::GameSave(); save && !save->UnlockedWorker) {
            save->UnlockedWorker = true;
            if (TutoManager* tutorial = TutoManager::Instance()) {
                tutorial->ChoseNextTarget();
                tutorial->HideUIHand();
            }
        }
    Punch();
    // The money is taken before the event, so a listener that redraws the row sees the reduced
    // balance.
    game->SpendMoney(Cost);
    OnUpgradeButtonClicked.Raise(_upgradeIdx);
}

void BarnUpgradeLine::OnSKinButtonClicked() { OnSkinButtonClicked.Raise(_upgradeIdx); }
