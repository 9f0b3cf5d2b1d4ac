/*
 * Turns the object once per Reset call; without a rig or camera, or with both at the same point,
 * the rotation stays as it was.
 */
#include "actors/CameraFacing.h"

#include "actors/CameraRig.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"

void CameraFacing::Reset() {
    CameraRig* rig = CameraRig::Instance();
    engine::Camera* camera = rig ? rig->Camera.Get() : nullptr;
    if (!camera) return;
    const engine::Vector3 away = transform()->Position() - camera->transform()->Position();
    if (away.SqrMagnitude() > 0) transform()->SetRotation(engine::Quaternion::LookRotation(away));
}
