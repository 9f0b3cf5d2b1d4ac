/*
 * Stores the starting rotation once, then reapplies it on top of the main camera's rotation each
 * frame.
 */
#include "actors/BillboardFX.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

void BillboardFX::Start() { originalRotation = transform()->Rotation(); }

void BillboardFX::Update() {
    if (engine::Camera* camera = engine::Camera::Main()) transform()->SetRotation(camera->transform()->Rotation() * originalRotation);
}
