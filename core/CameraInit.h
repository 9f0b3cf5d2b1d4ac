#pragma once
// Put on a camera whose effects read the scene's depth: asks the camera for a depth texture.
#include "engine/scene/Component.h"

class CameraInit : public engine::Behaviour {
public:
    void Start() override;
    void Update() override {}
};
