/*
 * Offers the button that fits what the farmer has reached: a tree, a field cell, a fishing spot or
 * the plane. Start makes both buttons once, the show methods list and fill them, and HideTools
 * hides what is listed. Two flags guard the offers: _displayed for the main one and
 * _rvToolsDisplayed for the gold one beside it. HideTools has to clear them before the tools of
 * another target can appear.
 */
#include "world/ToolBox.h"

#include <algorithm>

#include "actors/Hydravion.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "world/SectionFinal.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "engine/log/Log.h"
#include "engine/time/DateTime.h"
#include "engine/ui/RectTransform.h"
#include "minigames/FishingSpot.h"
#include "monetisation/InteractionButtonRV.h"
#include "monetisation/VornAdsManager.h"
#include "ui/InteractionButton.h"
#include "ui/TutoManager.h"
#include "world/FieldCell.h"
#include "world/SuperFarmerManager.h"
#include "world/Tree.h"

using engine::Log;

namespace {
bool InTutorial() {
    TutoManager* tutorial = TutoManager::Instance();
    return tutorial && tutorial->IsInTutorial();
}

// One of the two buttons, made from its template under the root, hidden.
template <class T>
T* MakeButton(const engine::TemplateRef& prefab, engine::Transform* root, const char* what) {
    // A missing template costs only its own button: the show methods check for null and go without
    // it.
    if (!prefab.IsSet()) {
        Log::Warningf("The tool bar has no {} template", what);
        return nullptr;
    }
    engine::GameObject* go = prefab.Instantiate(root);
    T* button = go ? go->GetComponent<T>() : nullptr;
    if (!button) {
        Log::Errorf("The tool bar's {} template '{}' has no button of its kind", what, prefab.name);
        // The instance is already under the root, so it is removed rather than left there without
        // a usable button.
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    go->SetActive(false);
    return button;
}
}  // namespace

void ToolBox::Start() {
    // Without a root of its own the bar puts the buttons under itself.
    engine::Transform* root = InteractionButtonsRoot ? InteractionButtonsRoot.Get() : transform();
    _interactionButton = MakeButton<InteractionButton>(InteractionButtonPrefab, root, "interaction button");
    _interactionButtonRV = MakeButton<InteractionButtonRV>(InteractionButtonRVPrefab, root, "video button");
}

InteractionButton* ToolBox::Button() const { return _interactionButton.Get(); }
InteractionButtonRV* ToolBox::RVButton() const { return _interactionButtonRV.Get(); }

// Shown buttons have to pass through here, because HideTools only switches off what is in this
// list.
void ToolBox::List(InteractionButtonBase* button) {
    button->gameObject()->SetActive(true);
    InteractionButtons.emplace_back(button);
}

void ToolBox::ShowTools(IDetectable* detectable, int toolIndex) {
    // After a gold offer alone this flag is still false, so a later call can add the shake button
    // once the tree is ready. The gold offer is not repeated, as it has its own flag.
    if (_displayed) return;
    // In the creative mode no gold offer is tried.
    if (!GameController::CreaMode()) TryShowRVTool(toolIndex, detectable);
    InteractionButton* button = _interactionButton.Get();
    if (!detectable || !button) return;
    TutoManager* tutorial = TutoManager::Instance();
    const bool tutoring = tutorial && tutorial->IsInTutorial();
    // Uses the tutorial unchecked, so call it only when tutoring is true, which implies that there
    // is one.
    auto pointHand = [&] {
        if (auto* rt = engine::RectTransform::Of(button->gameObject())) tutorial->ShowUIHand(rt->transform()->Position(), 1);
    };
    if (auto* tree = dynamic_cast<Tree*>(detectable)) {
        // An unripe tree offers no shake; a gold offer shown just before stays.
        if (!tree->IsShakeable()) return;
        List(button);
        button->Init(*tree);
        if (tutoring && tutorial->TargetTree) pointHand();
    } else if (auto* cell = dynamic_cast<FieldCell*>(detectable)) {
        auto save = GameController::GameSave();
        const bool unlimited = save && save->IsUnlimitedPowerActive();
        const bool superFarmer = save && save->SuperFarmerSave && save->SuperFarmerSave->IsSuperFarmerModeOn();
        // The badge stands for super-farmer time alone: unlimited power hides it even while such
        // time is running.
        if (engine::GameObject* badge = SuperFarmerRoot.Get()) badge->SetActive(superFarmer && !unlimited);
        List(button);
        button->Init(toolIndex, cell, unlimited || superFarmer, unlimited);
        if (tutoring && tutorial->TargetField) pointHand();
    } else if (auto* spot = dynamic_cast<FishingSpot*>(detectable)) {
        List(button);
        button->Init(*spot);
    } else {
        // For other kinds of target _displayed stays false, so the bar remains open to the next
        // offer.
        return;
    }
    _displayed = true;
}

bool ToolBox::TryShowRVTool(int toolIndex, IDetectable* detectable) {
    GameController* game = GameController::Instance();
    InteractionButtonRV* rv = _interactionButtonRV.Get();
    if (_rvToolsDisplayed || !game || !game->UseGoldInteractions || !GameController::ShouldMonetize() || !detectable ||
        !rv)
        return false;
    if (dynamic_cast<FieldCell*>(detectable)) {
        // With the default four steps, buying ends at level 3, which is 30 + 90 + 180 = 300 s
        // left; from there on no offer is made.
        if (!game->SuperFarmerManager || !game->SuperFarmerManager->CanBuySuperFarmer()) return false;
        List(rv);
        rv->Init(toolIndex);
    } else if (auto* tree = dynamic_cast<Tree*>(detectable)) {
        // The time of the last golden tree is kept on the game controller, so the wait applies
        // across trees and not to each one separately.
        const double since = (engine::DateTime::Now() - game->LastTreeGolded).TotalSeconds();
        if (tree->Fillratio() > 0.8f || since < game->SecondsBetweenTreeGoldAction) return false;
        List(rv);
        rv->Init(*tree);
    } else {
        return false;
    }
    _rvToolsDisplayed = true;
    return true;
}

void ToolBox::TryShowRVInteractionButton(const std::shared_ptr<engine::Sprite>& sprite,
                                         std::function<void()> onClicked, const std::string& placement,
                                         bool isFromPNJ) {
    InteractionButtonRV* rv = _interactionButtonRV.Get();
    if (_displayed || !rv) return;
    WasContainingPNJ = isFromPNJ;
    // This offer uses the video button but takes the main flag, so ShowTools returns early until
    // HideTools runs.
    _displayed = true;
    List(rv);
    rv->Init(sprite, std::move(onClicked), placement);
}

void ToolBox::TryShowHydravion(Hydravion* plane) {
    InteractionButton* button = _interactionButton.Get();
    if (_displayed || !plane || !button) return;
    WorldController* worlds = WorldController::Instance();
    World* world = worlds ? worlds->CurrentWorld() : nullptr;
    SectionFinal* final = world ? world->SectionFinal.Get() : nullptr;
    GameController* game = GameController::Instance();
    // A world without a final section skips this check and goes straight to the button.
    if (final && !final->BridgeCompleted()) {
        // Not yet: the farmer is sent back to the start.
        PlayerController* player = game ? game->Player.Get() : nullptr;
        if (!player) return;
        if (auto* body = player->gameObject()->GetComponent<engine::Rigidbody>()) body->MovePosition(world->PlayerStartPos);
        else player->transform()->SetPosition(world->PlayerStartPos);
        // Brings the farmer down to height 0 with a bounce. Nothing was listed, so the flags stay
        // as they are.
        engine::TransformTweens::MoveY(player->transform(), 0, 0.25f).SetEase(engine::Ease::OutBounce);
        return;
    }
    auto save = GameController::GameSave();
    if (save && worlds) {
        auto& done = save->LandsCompleted;
        // Each world index is stored once, however often the plane is reached, and the game is
        // saved only when one is added.
        if (std::find(done.begin(), done.end(), worlds->CurrentWorldIndex) == done.end()) {
            done.push_back(worlds->CurrentWorldIndex);
            if (game) game->SaveGame();
        }
    }
    List(button);
    // The flag is false in the last world, and true when there is no world controller.
    button->Init(*plane, !(worlds && worlds->IsLastWorld()));
    _displayed = true;
}

void ToolBox::HideTools() {
    // Either flag is enough: a gold offer on an unripe tree sets only the second.
    if (!_displayed && !_rvToolsDisplayed) return;
    WasContainingPNJ = false;
    if (engine::GameObject* badge = SuperFarmerRoot.Get()) badge->SetActive(false);
    _displayed = false;
    _rvToolsDisplayed = false;
    for (const auto& b : InteractionButtons)
        if (InteractionButtonBase* button = b.Get()) button->gameObject()->SetActive(false);
    // Only the list is emptied; the buttons live on, hidden, for the next offer.
    InteractionButtons.clear();
    if (InTutorial()) TutoManager::Instance()->HideUIHand();
}

bool ToolBox::IsRvToolFree(const std::string& placement) {
    if (placement == VornAdsManager::double_zozi || InTutorial()) return false;
    auto save = GameController::GameSave();
    if (!save) return false;
    const int triggered = save->GetGIPlacementTriggers(placement);
    if (placement == VornAdsManager::gift_zozi || placement == VornAdsManager::box_zozi) {
        const int encounters = save->GIFieldEncounter;
        // Asking counts as an encounter, so call this once per offer. The count before the
        // increment is compared: with a threshold of 3 and a fresh count, the first three calls
        // answer false and the fourth can answer true. Both placements share the count.
        save->GIFieldEncounter += 1;
        GameController* game = GameController::Instance();
        return game && encounters >= game->FieldGoldInteractionThreshold && triggered == 0;
    }
    if (placement == VornAdsManager::dj_zozi) return false;
    // Other placements are free until their first recorded trigger.
    return triggered == 0;
}
