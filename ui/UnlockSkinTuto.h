#pragma once
// The one-off lesson that shows where the skins are: a message, then a look-alike shop button
// with a pointing hand; pressing it opens the shop on its skins.
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
}

class UnlockSkinTuto : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ShopButton;
    engine::Ref<engine::GameObject> VisualRoot;
    engine::Ref<engine::RectTransform> HandRootRT;
    engine::Ref<engine::RectTransform> HandRT;
    std::shared_ptr<engine::Sprite> PopupSprite;
    std::string MesssageLoc;

    void LaunchTuto();
    void OnFakeShopButtonClicked();

private:
    void Awake() override;
    void OnPopupAnswered();
    void Close();

    engine::Tween _handMotion;
};
