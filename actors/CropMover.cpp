/*
 * While a collider stays inside, each physics callback tilts the visual by a smoothed angle that
 * grows as the collider nears. That angle is carried in a field to the next callback, and leaving
 * zeroes it before a tween turns the visual upright.
 */
#include "actors/CropMover.h"

#include "core/ExtensionMethods.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "world/Grower.h"

void CropMover::Start() {
    if (engine::Transform* visual = VisualRoot.Get()) _grower = visual->gameObject()->GetComponentInChildren<Grower>(true);
}

void CropMover::OnTriggerStay(engine::Collider* other) {
    engine::Transform* visual = VisualRoot.Get();
    if (!visual || !other) return;
    if (Grower* g = _grower.Get(); g && g->IsGrowing) return;
    engine::Vector3 r = other->transform()->Position() - transform()->Position();
    r.y = 0;
    const float s = r.SqrMagnitude();
    // The axis is the ground offset turned a quarter: an intruder at +x gives (0, 0, 1), and a
    // positive angle tips the top toward -x.
    const engine::Vector3 axis(-r.z, 0, r.x);
    const float angle = ExtensionMethods::RemoveJitters(_oldIntensity, (0.9f - s) * mult, 80);
    if (axis.SqrMagnitude() > 0) {
        const engine::Quaternion lean = engine::Quaternion::AngleAxis(angle, axis.Normalized());
        visual->SetRotation(ExtensionMethods::RemoveJitters(visual->Rotation(), lean, 50));
    }
    _oldIntensity = angle;
}

void CropMover::OnTriggerExit(engine::Collider*) {
    _oldIntensity = 0;
    engine::Transform* visual = VisualRoot.Get();
    if (!visual) return;
    engine::Tweens::Kill(visual);
    engine::TransformTweens::LocalRotateQuaternion(visual, engine::Quaternion::Identity(), 0.6f)
        .SetEase(engine::Ease::OutBack)
        .SetLink(gameObject());
}
