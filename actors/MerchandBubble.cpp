/*
 * Fills and places the one speech bubble that the speakers share. The two Active overloads and
 * SpecialPNJInit record the target, switch to one of three layouts and show the object. They
 * return early when the target already has the bubble, so repeated calls cost little. The bubbles
 * for special characters go through SpecialPNJInit and then rebuild a row of pictures and texts
 * under StuffRoot. Place holds the bubble above its target on the screen, and Desactive gives it
 * free for the next speaker.
 */
#include "actors/MerchandBubble.h"

#include <cmath>

#include "core/FarmSave.h"
#include "core/GameController.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "engine/ui/Image.h"
#include "ui/localization/LocalizationManager.h"
#include "world/CropIcon.h"
#include "world/WorldController.h"

namespace {
// Without a localization manager the key itself is shown.
std::string Localize(const std::string& key) {
    LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Localize(key) : key;
}
// A crop's picture, from its own file or the icon sheet; none without a name.
std::shared_ptr<engine::Sprite> Picture(const std::string& name) {
    return name.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(name);
}
}  // namespace

void MerchandBubble::Layout(engine::GameObject* shown) {
    // At most one root ends up active; a null `shown` hides all three, since null roots are passed
    // over.
    for (engine::GameObject* root : {StringOnlyRoot.Get(), StringAndIconRoot.Get(), SpecialPNJRoot.Get()})
        if (root) root->SetActive(root == shown);
}

void MerchandBubble::Show() {
    gameObject()->SetActive(true);
    Place();
}

void MerchandBubble::Active(const std::string& text, engine::Transform* target) {
    // The same target keeps its present text, even if `text` differs; Desactive has to come first
    // to change it. A null target never counts as the same.
    if (target && _target.Get() == target) return;
    _target = target;
    Place();
    Layout(StringOnlyRoot.Get());
    if (engine::Text* label = MessageText.Get()) label->SetText(text);
    Show();
}

void MerchandBubble::Active(const std::vector<std::shared_ptr<CropData>>& crops, engine::Transform* target) {
    if (target && _target.Get() == target) return;
    _target = target;
    Layout(StringAndIconRoot.Get());
    WorldController* worlds = WorldController::Instance();
    // Crops and cells are paired by index up to the end of the shorter list: five crops with three
    // cells show the first three.
    for (size_t i = 0; i < crops.size() && i < Icons.size(); ++i) {
        CropIcon* cell = Icons[i].Get();
        const std::shared_ptr<CropData>& crop = crops[i];
        if (!cell || !crop) continue;
        if (engine::Image* bg = cell->BG.Get()) bg->Color = crop->UpgradeBarColor;
        if (engine::Image* level = cell->CropLevelRoot.Get()) level->Color = crop->UpgradeBarColor;
        if (engine::Image* icon = cell->Icon.Get()) icon->Sprite = Picture(crop->OutlinedIcon);
        // The price is worked out when the bubble opens and stays as it is until the bubble is
        // opened anew.
        if (engine::Text* price = cell->Text.Get()) price->SetText(GameController::GetCropPriceWithInflation(crop).ToString(1, true));
        const int level = worlds ? worlds->GetCropLevel(*crop) : 0;
        if (engine::Text* levelText = cell->CropLevelText.Get()) levelText->SetText(std::to_string(level));
        // The level badge is hidden at level 0, which is also the level used when there is no
        // world controller.
        if (engine::Image* levelRoot = cell->CropLevelRoot.Get()) levelRoot->gameObject()->SetActive(level > 0);
    }
    Show();
}

// The early return leaves just this method. The callers go on to rebuild their row, so a repeated
// call for the same target refreshes pictures and numbers while the caption stays.
void MerchandBubble::SpecialPNJInit(const std::string& text, engine::Transform* target) {
    if (target && _target.Get() == target) return;
    _target = target;
    Layout(SpecialPNJRoot.Get());
    Show();
    if (engine::Text* caption = SpecialPNJMessageText.Get()) caption->SetText(text);
}

void MerchandBubble::ClearStuffRoot() {
    engine::Transform* root = StuffRoot.Get();
    if (!root) return;
    // The children are gathered first, so that destroying them cannot disturb the walk over the
    // root's own list.
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : root->Children()) children.push_back(child->gameObject());
    for (engine::GameObject* child : children) engine::Object::Destroy(child);
}

// A null `color` keeps the prefab's colour. Without a prefab, or without a text in it, nothing is
// filled in.
void MerchandBubble::AddText(const std::string& text, const engine::Color* color) {
    engine::GameObject* go = StuffTextPrefab.IsSet() ? StuffTextPrefab.Instantiate(StuffRoot.Get()) : nullptr;
    engine::Text* label = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (!label) return;
    label->SetText(text);
    if (color) label->Color = *color;
}

void MerchandBubble::AddPicto(const std::shared_ptr<engine::Sprite>& sprite) {
    engine::GameObject* go = StuffPictoPrefab.IsSet() ? StuffPictoPrefab.Instantiate(StuffRoot.Get()) : nullptr;
    if (engine::Image* image = go ? go->GetComponentInChildren<engine::Image>(true) : nullptr) image->Sprite = sprite;
}

void MerchandBubble::ActivateCowBoyBubble(const std::vector<std::pair<std::string, int>>& cbd, engine::Transform* target) {
    SpecialPNJInit(Localize("ITendAllYourAnimals"), target);
    ClearStuffRoot();
    if (cbd.empty()) {
        const engine::Color green(0.2f, 0.75f, 0.25f, 1);
        AddText(Localize("AllAnimalsAreOK"), &green);
        return;
    }
    for (const auto& [produce, count] : cbd) {
        std::shared_ptr<engine::Sprite> picture;
        // Looks for the produce name anywhere in a sprite's name. If several sprites match, the
        // last one wins; if none does, the picto gets a null sprite.
        for (const auto& s : ResourcesSprites)
            if (s && s->Name.find(produce) != std::string::npos) picture = s;
        AddPicto(picture);
        AddText(std::to_string(count) + " ");
    }
}

void MerchandBubble::ActivateBarnManBubble(float ratio, engine::Transform* target) {
    SpecialPNJInit(Localize("ICollectAllYourBarns"), target);
    ClearStuffRoot();
    AddPicto(BarnSprite);
    AddText(" " + RatioToPercentageText(ratio));
}

void MerchandBubble::ActivateTreeManBubble(const std::string& text, float ratio, engine::Transform* target) {
    SpecialPNJInit(text, target);
    ClearStuffRoot();
    AddPicto(TreeSprite);
    AddText(" " + RatioToPercentageText(ratio));
}

void MerchandBubble::ActivateSuperMerchandBubble(const HugeNumber& amount, engine::Transform* target) {
    SpecialPNJInit(Localize("IBuyAllYourInventory"), target);
    ClearStuffRoot();
    AddPicto(CoinSprite);
    auto save = GameController::GameSave();
    // The cat adds a quarter to the figure shown: an amount of 200 reads as 250. The `amount`
    // passed in is not changed.
    const HugeNumber shown = save && save->HasPet("Cat") ? amount * HugeNumber(1.25) : amount;
    AddText("+" + shown.ToString(1, true));
}

void MerchandBubble::ActivateFishermanBubble(const std::string&, float, engine::Transform*) { Show(); }

std::string MerchandBubble::RatioToPercentageText(float ratio) {
    // A NaN ratio, such as 0 divided by 0, counts as 0 percent. A ratio of 0.125 gives 12.5 and is
    // shown as 13; values above 1 are not capped, so 1.5 reads as 150.
    const double percent = std::isnan(ratio) ? 0.0 : static_cast<double>(ratio) * 100.0;
    // Halves round away from zero, as the counters show them.
    const long long whole = std::llround(percent);
    const std::string number = std::to_string(whole);
    LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Format("X%Full", {number}) : number + "%";
}

void MerchandBubble::Desactive() {
    gameObject()->SetActive(false);
    // Forgetting the target matters as much as hiding: otherwise the same speaker would be turned
    // away by the early return when it next opens the bubble.
    _target.Reset();
}

void MerchandBubble::Place() {
    engine::Transform* target = _target.Get();
    GameController* game = GameController::Instance();
    engine::Camera* camera = game ? game->GameCamera.Get() : nullptr;
    if (!target || !camera) return;
    // Takes the point 4 units above the target and turns it into screen coordinates; the depth is
    // replaced by 0, as the bubble is placed by x and y alone.
    const engine::Vector3 screen = camera->WorldToScreenPoint(target->Position() + engine::Vector3(0, 4, 0));
    transform()->SetPosition(engine::Vector3(screen.x, screen.y, 0));
}

// Placed again every frame, because the target and the camera can both move while the bubble is
// open.
void MerchandBubble::LateUpdate() { Place(); }
