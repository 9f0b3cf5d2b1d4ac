#pragma once
// A stack of pictures turning about z, each at the speed of the one before times a factor,
// from random starting angles.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class MultipleSpriteRotation : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::RectTransform>> RTs;
    float Speed = 5;
    float SpeedFactor = 1;

    void Start() override;
    void Update() override;
};
