#pragma once
// The sky around the follow camera: it keeps under the camera and is not drawn while the
// camera looks down steeply (the ground fills the view then).
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

class Skydome : public engine::Behaviour {
public:
    float visibilityThreshold = -0.6f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::MeshRenderer> _renderer;
};
