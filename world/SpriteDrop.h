#pragma once
// The flat, pooled form of a crop pick-up: the crop's icon on a sprite, with a plus sign on
// bonus drops. It goes back to the pool instead of being destroyed.
#include "engine/render/SpriteRenderer.h"
#include "world/Drop.h"

class CameraFacing;

class SpriteDrop : public Drop {
public:
    engine::Ref<engine::SpriteRenderer> Sprite;
    engine::Ref<engine::GameObject> BonusPlus;
    engine::Ref<::CameraFacing> CameraFacing;

    void Init(const std::shared_ptr<CropData>& type, bool bonusDrop) override;
    void Destroy() override;
};
