/*
 * Sets pictures and click action together, so that one button can serve field tools, trees,
 * fishing spots and the seaplane in turn. The click listener is bound once and reads the action at
 * the time of the click, so a new setup replaces the old one without binding again. Actions reach
 * their target through a Ref or a static instance, and a target that is gone by then is skipped.
 */
#include "ui/InteractionButton.h"

#include "actors/Hydravion.h"
#include "ui/localization/LocalizationManager.h"

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/res/Resources.h"
#include "engine/ui/EventTrigger.h"
#include "minigames/FishingSpot.h"
#include "monetisation/InteractionButtonRV.h"
#include "monetisation/VornAdsManager.h"
#include "ui/UIUtility.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/ToolBox.h"
#include "world/Tree.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
void ShowImage(const engine::Ref<engine::Image>& image, bool show) {
    if (engine::Image* i = image.Get()) i->gameObject()->SetActive(show);
}
// An empty name means no picture and is not passed to the loader.
std::shared_ptr<engine::Sprite> Icon(const std::string& name) {
    return name.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(name);
}
}  // namespace

void InteractionButton::Awake() {
    engine::EventTrigger* trigger = GetComponent<engine::EventTrigger>();
    // An object that has no trigger in the scene gets one here; without it no click would arrive.
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    engine::Ref<InteractionButton> self(this);
    trigger->AddListener(engine::EventTriggerType::PointerClick, [self](engine::PointerEventData&) {
        if (InteractionButton* b = self.Get()) b->OnDown();
    });
}

void InteractionButton::Init(int index, FieldCell* cell, bool overrideWithGold, bool isUnlimited) {
    ToolBox* tools = ToolBox::Instance();
    // The free golden tool offered beside it stands alone. Only when it is really on show,
    // though: with no time left to buy, the farmer would be left without any tool.
    const bool goldFree = tools && tools->IsRvToolFree(VornAdsManager::box_zozi);
    InteractionButtonRV* gold = tools ? tools->RVButton() : nullptr;
    // All of these must hold. A golden button that is hidden, not free or carrying another offer
    // does not displace this one.
    if (goldFree && gold && gold->gameObject()->activeSelf() && gold->IsFree() &&
        gold->CurrentOffer() == InteractionButtonRV::Offer::GoldenTool) {
        // Nothing else is set on this path, so the pictures and action of the last setup stay on
        // the hidden button until the next one.
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    ShowImage(CropImage, false);
    SetActive(UnlimitedRoot, isUnlimited);
    SetActive(OfflineTextRoot, false);
    if (engine::Image* tool = ToolImage.Get(); tool && tools) {
        const auto& sprites = overrideWithGold ? tools->GoldFieldToolSprites : tools->FieldToolSprites;
        // An index outside the list clears the picture instead of reading past the end: with three
        // sprites, both -1 and 3 give none.
        tool->Sprite = index >= 0 && index < static_cast<int>(sprites.size()) ? sprites[index] : nullptr;
    }
    // Only index 0 shows the crop as well, and only when the cell's field has one. The picture was
    // hidden above because the button may still carry it from an earlier setup.
    if (index == 0 && cell && cell->ParentField() && cell->ParentField()->Crop) {
        if (engine::Image* crop = CropImage.Get()) crop->Sprite = Icon(cell->ParentField()->Crop->OutlinedIcon);
        ShowImage(CropImage, true);
    }
    // Captures the index alone and looks up the player at the click. The bar closes even when
    // there is no player to take the tool.
    _action = [index] {
        if (GameController* game = GameController::Instance())
            if (PlayerController* player = game->Player.Get()) player->TakeTool(index);
        if (ToolBox* bar = ToolBox::Instance()) bar->HideTools();
    };
}

void InteractionButton::Init(Tree& tree) {
    if (engine::Image* tool = ToolImage.Get()) tool->Sprite = tree.TreeEmptySprite;
    if (engine::Image* crop = CropImage.Get()) crop->Sprite = tree.Data ? Icon(tree.Data->OutlinedIcon) : nullptr;
    ShowImage(CropImage, true);
    SetActive(UnlimitedRoot, false);
    SetActive(OfflineTextRoot, false);
    engine::Ref<Tree> target(&tree);
    _action = [target] {
        if (Tree* t = target.Get()) t->StartMiniGame();
    };
}

void InteractionButton::Init(FishingSpot& fishingSpot) {
    if (engine::Image* tool = ToolImage.Get()) tool->Sprite = fishingSpot.FishingPicto;
    if (engine::Image* crop = CropImage.Get()) crop->Sprite = fishingSpot.FishingPicto;
    ShowImage(CropImage, false);
    SetActive(UnlimitedRoot, false);
    SetActive(OfflineTextRoot, false);
    engine::Ref<FishingSpot> target(&fishingSpot);
    _action = [target] {
        if (FishingSpot* spot = target.Get()) spot->StartMiniGame();
    };
}

void InteractionButton::Init(Hydravion& plane, bool available) {
    if (engine::Image* tool = ToolImage.Get()) tool->Sprite = plane.Sprite;
    ShowImage(CropImage, false);
    SetActive(UnlimitedRoot, false);
    if (engine::Text* text = OfflineText.Get())
        if (LocalizationManager* loc = LocalizationManager::Instance()) text->SetText(loc->Localize("ComingSoon"));
    SetActive(OfflineTextRoot, false);
    gameObject()->SetActive(available);
    // Cleared before the early return, so that an unavailable plane does not leave the action of
    // an earlier setup on the button and HasAction answers false.
    _action = nullptr;
    if (!available) return;
    engine::Ref<Hydravion> target(&plane);
    _action = [target] {
        if (Hydravion* p = target.Get()) p->Travel();
    };
}

void InteractionButton::OnDown() {
    // The feedback comes first and is given even when no action is set.
    UIUtility::OnButtonClicked(nullptr, false);
    // The action may hide this button and set it up again: run a copy.
    if (std::function<void()> action = _action) action();
}
