#pragma once
// Cycles a renderer's outline colour through the hues.
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

class RainbowOutline : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> MR;
    float Speed = 0;  // hue cycles per second

    void Start() override;
    void Update() override;
    float Hue() const { return _hue; }

private:
    float _hue = 0;
};
