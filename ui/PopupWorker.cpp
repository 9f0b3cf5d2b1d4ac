#include "ui/PopupWorker.h"

#include <fmt/format.h>

#include "actors/CameraRig.h"
#include "actors/WorkerController.h"
#include "core/DeferredCalls.h"
#include "core/FarmSave.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/VornAdsManager.h"
#include "ui/BarnUpgradeLine.h"
#include "ui/MiniMapController.h"
#include "ui/PopUpNewSkin.h"
#include "ui/ShopPanel.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "ui/localization/LocalizationManager.h"
#include "world/Barn.h"

namespace {
std::string Localize(std::string_view key) {
    const LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Localize(key) : std::string(key);
}

// Without a localization manager the key and the value are joined by a space: "WorkerX" with 1
// gives "WorkerX 1".
std::string Format(std::string_view key, const std::string& value) {
    const LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Format(key, {value}) : std::string(key) + " " + value;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

bool InTutorial() {
    const TutoManager* tutorial = TutoManager::Instance();
    return tutorial && tutorial->IsInTutorial();
}

void ShowNativeAd() {
    if (VornAdsManager* ads = VornAdsManager::instance()) ads->showOriginAds();
}
}  // namespace

void PopupWorker::Awake() {
    engine::Ref<PopupWorker> self(this);
    if (engine::Button* cross = CloseButton.Get())
        cross->OnClick.AddListener([self] {
            if (PopupWorker* p = self.Get()) p->OnCloseButtonClicked();
        });
}

void PopupWorker::Start() {
    // The native ad is hidden when a skin button opens the shop; the end of the shop or of the new
    // skin's reveal brings it back through this handler.
    auto again = [self = engine::Ref<PopupWorker>(this)] {
        if (PopupWorker* p = self.Get()) p->ShopPanelOnClose();
    };
    ShopPanel::OnClickCloseBtn.Subscribe(this, again);
    PopUpNewSkin::OnClose.Subscribe(this, again);
}

void PopupWorker::Open(Barn& barn) {
    UIController* ui = UIController::Instance();
    // Tested before anything changes, so a refused opening leaves the flag, the camera and the
    // barn as they were.
    if (!GameController::IsInNormalGameplay() || (ui && ui->IsShowingPopup())) return;
    Popup::Open();
    _barn = &barn;
    _lastBarn = &barn;
    // The lines are kept from one opening to the next, so they are wired only once; subscribing
    // again could count one click as two purchases.
    if (!_initialized) {
        engine::Ref<PopupWorker> self(this);
        for (size_t i = 0; i < Lines.size(); ++i) {
            BarnUpgradeLine* line = Lines[i].Get();
            if (!line) continue;
            const int index = static_cast<int>(i);
            // Rows count from 0 but are named from 1, so row 0 is worker 1. Row 3 is the capacity
            // line.
            line->Init(index, index == 3 ? Localize("BarnCapacity") : Format("WorkerX", std::to_string(index + 1)));
            line->OnUpgradeButtonClicked.Subscribe(this, [self](int row) {
                if (PopupWorker* p = self.Get()) p->OnUpgradeButtonClicked(row);
            });
            line->OnSkinButtonClicked.Subscribe(this, [self](int row) {
                if (PopupWorker* p = self.Get()) p->OnSkinButtonClicked(row);
            });
        }
        _initialized = true;
    }
    if (MiniMapController* map = MiniMapController::Instance(); map && map->IsActive()) map->SetVisible(false, "");
    if (ui) {
        if (engine::RectTransform* strip = ui->InventoryRoot.Get()) strip->gameObject()->SetActive(false);
        if (engine::GameObject* buttons = ui->ButtonRoot.Get()) buttons->SetActive(false);
    }
    if (CameraRig* rig = CameraRig::Instance()) rig->SetCameraPreset(barn.BarnPreset, 0.8f, engine::Ease::InOutQuad, true);
    RefreshLinesVisuals();
    ShowNativeAd();
}

// Works from the record alone, so it can be called again after any change to it. Without a barn,
// its record or the game the lines stay as they are.
void PopupWorker::RefreshLinesVisuals() {
    Barn* barn = _barn.Get();
    const GameController* game = GameController::Instance();
    if (!barn || !barn->Save || !game) return;
    const auto save = GameController::GameSave();
    const BarnSave& record = *barn->Save;
    // Counts the hired workers; the capacity line and the height of the panel depend on it below.
    int hired = 0;
    for (int i = 0; i < 3 && static_cast<size_t>(i) < Lines.size(); ++i) {
        BarnUpgradeLine* line = Lines[static_cast<size_t>(i)].Get();
        if (!line) continue;
        // A barn may have fewer workers than there are rows. Such a row gets no worker, which
        // keeps it closed.
        WorkerController* worker = static_cast<size_t>(i) < barn->Workers.size() ? barn->Workers[static_cast<size_t>(i)].Get() : nullptr;
        // Until the save has an unlocked worker, the tutorial hand points at the first row's
        // button. The deferred call looks up the line and the tutorial again, since either may be
        // gone after the wait.
        if (i == 0 && save && !save->UnlockedWorker) {
            engine::Ref<BarnUpgradeLine> lineRef(line);
            DeferredCalls::InvokeAfterRealtime(this, 0.5f, [lineRef] {
                BarnUpgradeLine* l = lineRef.Get();
                TutoManager* tutorial = TutoManager::Instance();
                if (l && tutorial && l->UpgradeButton) tutorial->ShowUIHand(l->UpgradeButton->transform()->Position(), 0);
            });
        }
        // Below 0 the worker is not hired yet. Level 0 is the first hired one and is shown as 1.
        const int level = record.WorkersUpgradesIndexes[static_cast<size_t>(i)];
        bool canBeEnabled = worker && worker->CanReachMasterField(*barn);
        // The tutorial leaves just one purchase open: hiring the first worker.
        if (InTutorial()) canBeEnabled = canBeEnabled && i == 0 && level < 0;
        line->Cost = barn->GetWorkerPriceAtLevel(i, level);
        // A price the barn could not read leaves the line closed.
        if (line->Cost < HugeNumber(0)) canBeEnabled = false;
        // Levels run from 0, so with 10 upgrades level 9 is the last and is shown as 10.
        const bool maxed = level >= game->WorkersNbUpgrades - 1;
        std::string levelText;
        std::string cropText;
        if (level < 0) {
            cropText = canBeEnabled ? std::string() : Localize("FieldsNeeded");
            SetText(line->ButtonText, Localize("Buy"));
        } else {
            levelText = std::to_string(level + 1);
            const float s = Barn::GetWorkerSpeedCapacityAtLevel(level, i);
            // The slowest speed reads as 100 percent. With WorkerSpeedMin 2 and s 2.5 this gives
            // (2.5 + 1 - 2) * 100 = 150.0%, and a next level of 2.75 adds (+25.0%).
            cropText = Format("SpeedX", fmt::format("{:.1f}%", (s + 1 - game->WorkerSpeedMin) * 100));
            if (!maxed)
                cropText += fmt::format("<color=#279C4C>(+{:.1f}%)</color>",
                                        (Barn::GetWorkerSpeedCapacityAtLevel(level + 1, i) - s) * 100);
            SetText(line->ButtonText, Localize("Upgrade"));
            ++hired;
        }
        if (!line->CropIcon.empty())
            if (engine::Image* icon = line->CropIcon.front().Get()) {
                const auto crop = worker ? worker->Crop() : nullptr;
                icon->Sprite = crop && !crop->Icon.empty() ? engine::Resources::Load<engine::Sprite>(crop->Icon) : nullptr;
            }
        if (!line->CropUpgradeText.empty()) SetText(line->CropUpgradeText.front(), cropText);
        if (engine::GameObject* skin = line->SkinButtonRoot.Get()) skin->SetActive(level >= 0 && save && save->TutoFinished);
        // A gate left on the last level would lift the worker past it: a maxed line shows maxed.
        if (record.UpgradeIsAd[static_cast<size_t>(i)] && canBeEnabled && !maxed)
            line->RefreshAdButton(levelText, level < 0);
        else
            line->Refresh(levelText, level, maxed, canBeEnabled);
    }
    if (Lines.size() > 3)
        if (BarnUpgradeLine* line = Lines[3].Get()) {
            // Capacity is not offered before the barn has a hired worker.
            if (hired == 0) {
                SetShown(line, false);
            } else {
                const int level = record.BarnUpgrade;
                const int capacity = barn->Capacity();
                // The tutorial counts as maxed too, so the line offers no capacity upgrade while
                // it runs.
                const bool maxed = !(level < game->BarnNbUpgrades - 1 && !InTutorial());
                // A maxed line does not ask for the level after the last. Otherwise a capacity of
                // 20 with 30 at the next level gives (+10).
                const int gain = maxed ? 0 : Barn::GetCapacityAtLevel(level + 1) - capacity;
                // One icon and text for each worker's crop. A slot without a worker or crop gets
                // no picture, but its text still tells the capacity, which is the same for all.
                for (size_t j = 0; j < line->CropIcon.size(); ++j) {
                    WorkerController* worker = j < barn->Workers.size() ? barn->Workers[j].Get() : nullptr;
                    const auto crop = worker ? worker->Crop() : nullptr;
                    if (engine::Image* icon = line->CropIcon[j].Get())
                        icon->Sprite = crop && !crop->Icon.empty() ? engine::Resources::Load<engine::Sprite>(crop->Icon) : nullptr;
                    if (j < line->CropUpgradeText.size())
                        SetText(line->CropUpgradeText[j],
                                std::to_string(capacity) + (maxed ? std::string() : fmt::format("<color=#279C4C>(+{})</color>", gain)));
                }
                // The title carries the capacity in place of its placeholder.
                SetText(line->Title, Format("BarnCapacity", std::to_string(capacity)));
                line->Cost = barn->GetBarnCapacityPriceAtLevel(level);
                SetText(line->ButtonText, Localize("Upgrade"));
                SetShown(line, true);
                if (engine::GameObject* skin = line->SkinButtonRoot.Get()) skin->SetActive(false);
                // As for the workers, a price below 0 keeps the line closed.
                line->Refresh(std::to_string(level + 1), level, maxed, !(line->Cost < HugeNumber(0)));
            }
        }
    // The capacity line takes 260 of the height: 580 without it, 840 once someone is hired.
    if (engine::RectTransform* panel = Panel.Get()) panel->SetSizeDelta({750, hired > 0 ? 840.0f : 580.0f});
}

void PopupWorker::OnUpgradeButtonClicked(int index) {
    // An upgrade can be reported after Close has reset _barn; it then goes to the barn the popup
    // last showed.
    Barn* barn = _barn ? _barn.Get() : _lastBarn.Get();
    const GameController* game = GameController::Instance();
    if (!barn || !barn->Save || !game) return;
    BarnSave& record = *barn->Save;
    if (index == 3) {
        ++record.BarnUpgrade;
    } else if (index >= 0 && index < 3) {
        // Raised before the gate is worked out, so the gate belongs to the next purchase. Hiring
        // takes a level of -1 to 0.
        const int level = ++record.WorkersUpgradesIndexes[static_cast<size_t>(index)];
        bool gate = false;
        // No gate is set while the third worker is unhired and UseAdOnThirdWorker is on. Otherwise
        // each multiple of the frequency sets one: with 5, reaching level 4, shown as 5, makes the
        // row's next upgrade an ad. A frequency of 0 sets none and is tested first, as the
        // remainder would divide by it.
        if (!(record.WorkersUpgradesIndexes[2] < 0 && game->UseAdOnThirdWorker))
            gate = game->AdGatesFrequency > 0 && (level + 1) % game->AdGatesFrequency == 0;
        record.UpgradeIsAd[static_cast<size_t>(index)] = gate;
    } else {
        // An unknown row leaves before the barn, the sound and the haptics are told of a purchase.
        return;
    }
    // Comes after the record has changed, so the new level is already there when the barn is told.
    barn->UpgradeBought(index);
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("Upgrade", true, 0.7f, 1);
    GameController::TriggerHaptics(HapticKind::SelectionChange);
    // After Close there is nothing to redraw; the next opening draws the lines from the record
    // anyway.
    if (IsOpened()) RefreshLinesVisuals();
}

void PopupWorker::OnSkinButtonClicked(int index) {
    Barn* barn = _barn.Get();
    // Row 3 has no worker to dress. A negative index is turned away before the cast, which would
    // make it a huge number.
    if (index == 3 || index < 0 || !barn || static_cast<size_t>(index) >= barn->Workers.size()) return;
    if (UIController* ui = UIController::Instance()) ui->OpenShop(2, barn->Workers[static_cast<size_t>(index)].Get());
    // The popup stays open behind the shop, so only its ad is taken away here; ShopPanelOnClose
    // shows it again.
    VornAdsManager::hideOriginAds();
}

void PopupWorker::ShopPanelOnClose() {
    // The shop and the reveal can also close while this popup is not showing, and then no ad may
    // appear.
    if (IsShowing()) ShowNativeAd();
}

void PopupWorker::OnCloseButtonClicked() {
    // Must come before Close, which resets _barn and would leave no barn to mark.
    if (Barn* barn = _barn.Get()) barn->PopupHasBeenClosedByCross = true;
    Close();
}

void PopupWorker::Close() {
    Popup::Close();
    // After this RefreshLinesVisuals and OnSkinButtonClicked return early, while an upgrade can
    // still reach _lastBarn.
    _barn.Reset();
    const GameController* game = GameController::Instance();
    if (CameraRig* rig = CameraRig::Instance(); rig && game) rig->SetCameraPreset(game->GamePreset, 0.5f, engine::Ease::Linear, true);
    if (UIController* ui = UIController::Instance()) {
        if (engine::RectTransform* strip = ui->InventoryRoot.Get()) strip->gameObject()->SetActive(true);
        if (engine::GameObject* buttons = ui->ButtonRoot.Get()) buttons->SetActive(true);
    }
    // The hand may have been put on the first row's button, which is now hidden with the popup.
    if (TutoManager* tutorial = TutoManager::Instance()) tutorial->HideUIHand();
    VornAdsManager::hideOriginAds();
}
