#include "world/SpriteDrop.h"

#include "actors/CameraFacing.h"
#include "core/GameController.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void SpriteDrop::Init(const std::shared_ptr<CropData>& type, bool bonusDrop) {
    if (engine::SpriteRenderer* s = Sprite.Get())
        s->Sprite = type && !type->Icon.empty() ? engine::Resources::Load<engine::Sprite>(type->Icon) : nullptr;
    if (engine::GameObject* plus = BonusPlus.Get()) plus->SetActive(bonusDrop);
    // A pooled drop turns to the camera anew for every life.
    if (::CameraFacing* facing = CameraFacing.Get()) facing->Reset();
    _type = type;
}

void SpriteDrop::Destroy() {
    // Back to the pool: nothing of its last life may run on.
    engine::Tweens::Kill(transform());
    CancelInvoke();
    GameController* game = GameController::Instance();
    if (game && game->SpriteDropsPool) game->SpriteDropsPool->Drop(engine::Ref<SpriteDrop>(this));
    else engine::Object::Destroy(gameObject());
}
