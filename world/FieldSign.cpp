/*
 * Hangs a marker in the interface over a point or a moving target in the world. An Init overload
 * sets the anchor and height offset, then calls Appear, which places the sign and starts the fade
 * and slide; LateUpdate projects the anchor to the screen again each frame. Spawn only creates the
 * sign, so an Init has to follow, and it ends through Destroy with a fade or through Remove at
 * once.
 */
#include "world/FieldSign.h"

#include <cmath>
#include <limits>

#include "actors/AnimalController.h"
#include "actors/CameraRig.h"
#include "actors/Merchand.h"
#include "core/GameController.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "ui/UIController.h"
#include "world/Field.h"
#include "world/Tree.h"

namespace {
std::shared_ptr<engine::Sprite> IconOf(const std::shared_ptr<CropData>& crop) {
    return crop && !crop->Icon.empty() ? engine::Resources::Load<engine::Sprite>(crop->Icon) : nullptr;
}
std::shared_ptr<engine::Sprite> CoinSprite() {
    UIController* ui = UIController::Instance();
    return ui ? ui->CoinSprite : nullptr;
}
}  // namespace

// Stands for "no fixed point". Place recognises it by the x that is not finite, so signs that
// follow a target leave _worldPos at this value.
engine::Vector3 FieldSign::NoAnchor() {
    const float n = -std::numeric_limits<float>::infinity();
    return {n, n, n};
}

// Keeps the template's height before Appear sets it to 0; the slide needs it as its end point.
void FieldSign::Awake() {
    if (engine::RectTransform* root = Root.Get()) _rootHeight = root->AnchoredPosition().y;
}

// The position is read once, so the sign does not follow a field whose sign position changes
// later.
void FieldSign::Init(Field& field) {
    _worldPos = field.GetSignPosition();
    _yOffset = FieldYOffset;
    Appear(IconOf(field.Crop), GreenStuffColor);
}

void FieldSign::Init(Tree& tree, engine::Transform* root) {
    _worldPos = (root ? root : tree.transform())->Position();
    _yOffset = TreeYOffset;
    _tree = engine::Ref<Tree>(&tree);
    Appear(IconOf(tree.Data), GreenStuffColor);
}

// An animal without loot gets the coin icon, still on the green background.
void FieldSign::Init(AnimalController& animal) {
    if (!animal.Loot) {
        Init(*animal.transform(), CoinSprite());
        return;
    }
    _toFollow = engine::Ref<engine::Transform>(animal.transform());
    _yOffset = AnimalOffset;
    Appear(IconOf(animal.Loot), GreenStuffColor);
}

void FieldSign::Init(engine::Transform& toFollow, const std::shared_ptr<engine::Sprite>& icon) {
    _toFollow = engine::Ref<engine::Transform>(&toFollow);
    _yOffset = AnimalOffset;
    Appear(icon, GreenStuffColor);
}

void FieldSign::Init(Merchand& merchant) {
    _toFollow = engine::Ref<engine::Transform>(merchant.transform());
    _yOffset = AnimalOffset;
    Appear(CoinSprite(), BlueStuffColor);
}

// Needs the anchor and offset set beforehand, because Place runs first to keep the sign from
// showing at the template's own spot. The ring is emptied after that, so a tree's ring fills at
// the next LateUpdate.
void FieldSign::Appear(const std::shared_ptr<engine::Sprite>& icon, const engine::Color& background) {
    Place();
    if (engine::Image* ring = RingFill.Get()) ring->FillAmount = 0;
    if (engine::Image* picture = Icon.Get()) picture->Sprite = icon;
    if (engine::CanvasGroup* group = Group.Get()) {
        group->Alpha = 0;
        engine::UiTweens::Fade(group, 1, 0.3f).SetLink(gameObject());
    }
    if (engine::Image* bg = BG.Get()) bg->Color = background;
    if (engine::RectTransform* root = Root.Get()) {
        engine::Vector2 p = root->AnchoredPosition();
        p.y = 0;
        root->SetAnchoredPosition(p);
        engine::UiTweens::AnchorPosY(root, _rootHeight, 0.3f).SetLink(gameObject());
    }
}

void FieldSign::LateUpdate() { Place(); }

// A live target wins over the fixed point. When a followed target is gone, _worldPos is still not
// finite and the root is hidden.
void FieldSign::Place() {
    engine::Vector3 anchor;
    if (engine::Transform* follow = _toFollow.Get()) anchor = follow->Position();
    else if (std::isfinite(_worldPos.x)) anchor = _worldPos;
    else {
        if (engine::RectTransform* root = Root.Get()) root->gameObject()->SetActive(false);
        return;
    }
    // The game camera; a scene without one named has the follow camera's.
    GameController* game = GameController::Instance();
    engine::Camera* camera = game ? game->GameCamera.Get() : nullptr;
    if (!camera)
        if (CameraRig* rig = CameraRig::Instance()) camera = rig->Camera.Get();
    if (!camera) return;
    // The offset is added in world units before projection, so its size on screen depends on the
    // camera. A depth of 0 or less lies behind the camera, where the projected point would be
    // misleading.
    engine::Vector3 screen = camera->WorldToScreenPoint(anchor + engine::Vector3(0, _yOffset, 0));
    const bool visible = screen.z > 0;
    if (engine::RectTransform* root = Root.Get()) root->gameObject()->SetActive(visible);
    if (!visible) return;
    screen.z = 0;
    transform()->SetPosition(screen);
    if (Tree* tree = _tree.Get())
        if (engine::Image* ring = RingFill.Get()) ring->FillAmount = tree->FruitsRatio();
}

void FieldSign::Destroy() {
    if (_hiding) return;
    _hiding = true;
    engine::CanvasGroup* group = Group.Get();
    if (!group) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // Stops the fade-in if it still runs; otherwise both tweens would write Alpha.
    engine::Tweens::Kill(group);
    engine::Ref<engine::GameObject> self(gameObject());
    engine::UiTweens::Fade(group, 0, 0.3f).SetLink(gameObject()).OnComplete([self] {
        if (engine::GameObject* go = self.Get()) engine::Object::Destroy(go);
    });
}

// A template without a FieldSign on its root is destroyed again, so a failed spawn leaves nothing
// under the sign root.
FieldSign* FieldSign::Spawn(const engine::TemplateRef& prefab) {
    UIController* ui = UIController::Instance();
    engine::Transform* root = ui ? ui->SignRoot.Get() : nullptr;
    if (!prefab.IsSet() || !root) return nullptr;
    engine::GameObject* go = prefab.Instantiate(root);
    FieldSign* sign = go ? go->GetComponent<FieldSign>() : nullptr;
    if (!sign && go) engine::Object::Destroy(go);
    return sign;
}

// Takes the owner's handle by reference and clears it even when the sign is already gone.
void FieldSign::Remove(engine::Ref<FieldSign>& sign) {
    if (FieldSign* s = sign.Get()) engine::Object::Destroy(s->gameObject());
    sign.Reset();
}
