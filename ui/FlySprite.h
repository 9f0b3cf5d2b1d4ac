#pragma once
// A picture flying over the interface (a pick-up on its way to its counter), taken from the
// interface controller's pool. Hidden until its flight starts.
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class FlySprite : public engine::Behaviour {
public:
    engine::Ref<engine::Image> Image;

    void Init(const std::shared_ptr<engine::Sprite>& sprite, const engine::Vector3& startPos, float scale);
    void Show();
    void Hide();

    void Awake() override { Hide(); }
};
