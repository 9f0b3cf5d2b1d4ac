/*
 * Centres the sky on the camera's x and z each frame, at height 0, and hides it on steep downward
 * views.
 */
#include "world/Skydome.h"

#include "actors/CameraRig.h"
#include "engine/scene/GameObject.h"

void Skydome::Start() { _renderer = engine::Ref<engine::MeshRenderer>(gameObject()->GetComponent<engine::MeshRenderer>()); }

void Skydome::Update() {
    CameraRig* rig = CameraRig::Instance();
    engine::Camera* camera = rig ? rig->Camera.Get() : nullptr;
    if (!camera) return;
    const engine::Transform* view = camera->transform();
    const engine::Vector3 at = view->Position();
    transform()->SetPosition(engine::Vector3(at.x, 0, at.z));
    // Forward().y is the sine of the pitch, so -0.6 is about 37 degrees below the horizon.
    if (engine::MeshRenderer* renderer = _renderer.Get()) renderer->SetEnabled(view->Forward().y >= visibilityThreshold);
}
