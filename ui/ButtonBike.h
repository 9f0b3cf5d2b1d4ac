#pragma once
// The HUD's vehicle button: it mounts and dismounts the farmer's current vehicle, and shows
// only while there is one. Its click (bound when it wakes) runs OnBikeButtonClicked.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class PlayerController;

class ButtonBike : public engine::Behaviour {
public:
    engine::Ref<engine::Image> PictoImage;
    std::shared_ptr<engine::Sprite> MountPicto;
    std::shared_ptr<engine::Sprite> UnMountPicto;

    // The dismount picture while riding, else the mount picture.
    void SetState(bool active);
    void RefreshActive();
    void RefreshVisual() {}
    void OnBikeButtonClicked();

    void Awake() override;
    void Start() override;

private:
    PlayerController* Player();
    // A vehicle is current (worn from the shop, the first one unlocked, or the VIP grant).
    static bool HasCurrentVehicle();

    engine::Ref<PlayerController> _player;
};
