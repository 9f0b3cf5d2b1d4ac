/*
 * Drives a button that gives a reward for a rewarded video, or directly when the offer is free.
 * The three Init overloads fill the same fields: placement, free flag, reward action and diamond
 * delay. They end in ToggleRoots, which picks the icon and lets RefreshState decide whether the
 * button is visible and clickable. OnDown then runs the stored action at once or after the video,
 * so an Init has to come before a click can give anything.
 */
#include "monetisation/InteractionButtonRV.h"

#include <cmath>

#include <fmt/format.h>

#include "actors/PlayerController.h"
#include "core/DeferredCalls.h"
#include "core/GameController.h"
#include "engine/loop/Time.h"
#include "engine/ui/EventTrigger.h"
#include "monetisation/VornAdsManager.h"
#include "ui/localization/LocalizationManager.h"
#include "world/SuperFarmerManager.h"
#include "world/ToolBox.h"
#include "world/Tree.h"

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool show) {
    if (engine::GameObject* g = go.Get()) g->SetActive(show);
}
// Asking counts an encounter for some offers, as the tool bar keeps them.
bool FreeOffer(const std::string& placement) {
    ToolBox* tools = ToolBox::Instance();
    return tools && tools->IsRvToolFree(placement);
}
void HideToolBar() {
    if (ToolBox* tools = ToolBox::Instance()) tools->HideTools();
}
// Minutes as the timer shows them: no decimals for whole values.
std::string Minutes(float minutes) {
    // 5.0 is shown as "5" and 2.5 as "2.5".
    if (std::floor(minutes) == minutes) return fmt::format("{}", static_cast<long long>(minutes));
    return fmt::format("{}", minutes);
}
}  // namespace

void InteractionButtonRV::Awake() {
    // Reuses a trigger already on the object, so a second one is not added beside it.
    engine::EventTrigger* trigger = GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    engine::Ref<InteractionButtonRV> self(this);
    trigger->AddListener(engine::EventTriggerType::PointerClick, [self](engine::PointerEventData&) {
        if (InteractionButtonRV* b = self.Get()) b->OnDown();
    });
}

void InteractionButtonRV::Init(int index) {
    auto save = GameController::GameSave();
    // Unlimited power leaves the golden tool offer nothing to give, so the button hides and the
    // fields keep their earlier values.
    if (save && save->UnlimitedPower) {
        gameObject()->SetActive(false);
        return;
    }
    _offer = Offer::GoldenTool;
    _placement = VornAdsManager::box_zozi;
    // Asked once per set-up and kept in _free, because asking again could count another encounter.
    _free = FreeOffer(_placement);
    ToolBox* tools = ToolBox::Instance();
    if (engine::Image* tool = ToolImage.Get(); tool && tools) {
        const auto& sprites = tools->GoldFieldToolSprites;
        // An index outside the list, such as -1, clears the picture instead of reading past the
        // end.
        tool->Sprite = index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[index] : nullptr;
    }
    GameController* game = GameController::Instance();
    SuperFarmerManager* manager = game ? game->SuperFarmerManager.get() : nullptr;
    if (engine::Text* time = TimeText.Get()) {
        LocalizationManager* loc = LocalizationManager::Instance();
        const std::string minuteShort = loc ? loc->Localize("MinuteShort") : "min";
        time->gameObject()->SetActive(true);
        // With 5 extra minutes and no localization the text is "+5<size=30>min</size>", the unit
        // in a smaller size.
        time->SetText("+" + Minutes(manager ? manager->GetNextExtraTime() : 0) + "<size=30>" + minuteShort + "</size>");
    }
    // Seconds between the reward and the diamonds; the other two offers wait 0.5.
    _hcDropDelay = 3;
    // The minutes are read again when the video ends: the time left may have changed.
    _onRVWatched = [] {
        GameController* g = GameController::Instance();
        if (SuperFarmerManager* m = g ? g->SuperFarmerManager.get() : nullptr) m->OnSuperFarmerBought(m->GetNextExtraTime());
    };
    if (engine::Text* hc = HCAmountText.Get()) hc->SetText(fmt::format("+{}", game ? game->RVHCGainAmount : 0));
    ToggleRoots();
}

void InteractionButtonRV::Init(Tree& tree) {
    _offer = Offer::TreeGrowth;
    _placement = VornAdsManager::dj_zozi;
    _free = FreeOffer(_placement);
    if (engine::Image* tool = ToolImage.Get()) tool->Sprite = tree.TreeSprite;
    if (engine::Text* time = TimeText.Get()) time->gameObject()->SetActive(false);
    _hcDropDelay = 0.5f;
    // The tree may disappear while the video plays. The growth is then skipped, but the time of
    // the last golden tree is still recorded.
    engine::Ref<Tree> target(&tree);
    _onRVWatched = [target] {
        if (Tree* t = target.Get()) t->GrowFruitAnimation();
        if (GameController* g = GameController::Instance()) g->LastTreeGolded = engine::DateTime::Now();
    };
    ToggleRoots();
}

void InteractionButtonRV::Init(const std::shared_ptr<engine::Sprite>& icon, std::function<void()> onClickDelegate,
                               const std::string& placement) {
    _offer = Offer::Service;
    _placement = placement;
    _free = FreeOffer(_placement);
    if (engine::Image* image = ToolImage.Get()) image->Sprite = icon;
    if (engine::Text* time = TimeText.Get()) time->gameObject()->SetActive(false);
    _hcDropDelay = 0.5f;
    _onRVWatched = std::move(onClickDelegate);
    ToggleRoots();
}

void InteractionButtonRV::ToggleRoots() {
    // Exactly one of the two icons is switched on, as both depend on the same flag.
    Show(RVIconRoot, !_free);
    Show(FreeIconRoot, _free);
    RefreshState();
}

void InteractionButtonRV::RefreshState() {
    // At most one readiness check a second: a second set-up within it keeps the first's answer.
    const float now = engine::Time::Now();
    if (now <= _nextCheck) return;
    const bool ready = VornAdsManager::isRewardedAvailableImmediately(_placement);
    // Reported when a video is ready, even if the offer is free and the button will not play it.
    if (ready) VornAdsManager::OnShowRewardedVideoBtn(_placement);
    // A free offer stays clickable without a video; otherwise the button disappears until a later
    // check finds one.
    _clickable = ready || _free;
    gameObject()->SetActive(_clickable);
    // The ad mark and the diamond amount belong to the video path, since OnDown drops no diamonds
    // for a free offer.
    Show(AdRoot, _clickable && !_free && VornAdsManager::showADIcon);
    Show(HCRoot, _clickable && !_free);
    // After a check at 10.0 s, calls up to and including 11.0 s return early.
    _nextCheck = now + 1;
}

void InteractionButtonRV::OnDown() {
    if (!_clickable) return;
    // Counted before the paths split, so free uses and videos that are not watched to the end
    // count as well.
    if (auto save = GameController::GameSave()) save->IncreaseGIPlacementTriggers(_placement);
    if (_free) {
        if (_onRVWatched) _onRVWatched();
        HideToolBar();
        return;
    }
    // Copied so that the callback does not touch the button, which may be destroyed or set up for
    // another offer while the video plays. The reward is the one that was clicked.
    std::function<void()> action = _onRVWatched;
    const float delay = _hcDropDelay;
    VornAdsManager::showRewarded(_placement, [action, delay](bool watched) {
        if (watched) {
            if (action) action();
            if (GameController* game = GameController::Instance()) {
                engine::Ref<GameController> owner(game);
                DeferredCalls::InvokeAfter(game, delay, [owner] {
                    GameController* g = owner.Get();
                    // Looked up after the delay, so the diamonds appear where the player stands
                    // then. An RVHCGainAmount of 5 makes five separate drops.
                    PlayerController* player = g ? g->Player.Get() : nullptr;
                    if (g && player)
                        for (int i = 0; i < g->RVHCGainAmount; ++i)
                            g->SpawnHCDrop(1, player->transform()->Position(), false);
                });
            }
        }
        // Runs whether or not the video was watched to the end.
        HideToolBar();
    });
}
