#include "world/SpriteDrop.h"

#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "world/WorldHooks.h"

void SpriteDrop::Init(const std::shared_ptr<CropData>& type, bool bonusDrop) {
    if (engine::SpriteRenderer* s = Sprite.Get())
        s->Sprite = type && !type->Icon.empty() ? engine::Resources::Load<engine::Sprite>(type->Icon) : nullptr;
    if (engine::GameObject* plus = BonusPlus.Get()) plus->SetActive(bonusDrop);
    _type = type;
}

void SpriteDrop::Destroy() {
    // Back to the pool: nothing of its last life may run on.
    engine::Tweens::Kill(transform());
    CancelInvoke();
    if (WorldHooks::DropSpriteDrop) WorldHooks::DropSpriteDrop(this);
    else engine::Object::Destroy(gameObject());
}
