#pragma once
// A sun picture that turns slowly.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class JapaneseSun : public engine::Behaviour {
public:
    float RotatingSpeed = 5;  // degrees per second
    float currentRot = 0;
    engine::Ref<engine::Image> Image;

protected:
    void Update() override;
};
