/*
 * Places and turns the tutorial arrow each frame from the target last given to SetTarget.
 * SetTarget stores the target and an optional override point, and a new target starts the
 * cool-down. Update then decides whether the arrow shows, and poses it either above the target
 * point or on the ground beside the player. VisualRoot carries the place and heading, ArrowRoot
 * the bobbing and tilt within it.
 */
#include "ui/TutoArrow.h"

#include <cmath>

#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "ui/TutoManager.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
void Show(Transform* t, bool shown) {
    if (t && t->gameObject()->activeSelf() != shown) t->gameObject()->SetActive(shown);
}
}  // namespace

Vector3 TutoArrow::TargetPoint() const {
    // An override shorter than 0.01 counts as none, so the world's origin cannot serve as one.
    if (_override.Magnitude() > 0.01f) return _override;
    Transform* target = _target.Get();
    return target ? target->Position() : Vector3::Zero();
}

void TutoArrow::SetTarget(Transform* target, const Vector3& overridePoint) {
    // Only a different transform starts the cool-down; a new override point on the same target
    // moves the arrow without hiding it.
    if (target != _previousTarget.Get()) {
        Show(VisualRoot.Get(), false);
        _lastChange = engine::Time::Now();
        _previousTarget = engine::Ref<Transform>(target);
    }
    _target = engine::Ref<Transform>(target);
    _override = overridePoint;
    // Comes after both fields are stored, because TargetPoint reads them.
    if (target)
        if (Transform* tester = VisibilityTester.Get()) tester->SetPosition(TargetPoint());
}

void TutoArrow::Update() {
    _inCoolDown = engine::Time::Now() - _lastChange <= CoolDown;
    Transform* target = _target.Get();
    GameController* game = GameController::Instance();
    // Looked up until a player is found, then kept; a lost reference is looked up again.
    if (!_player)
        if (PlayerController* player = game ? game->Player.Get() : nullptr) _player = engine::Ref<Transform>(player->transform());
    Transform* player = _player.Get();
    const bool inMiniGame = game && game->IsInMiniGame;
    Show(VisualRoot.Get(), target && player && !_inCoolDown && !inMiniGame);
    if (!target || !player) {
        _visible = false;
        return;
    }
    Transform* visual = VisualRoot.Get();
    Transform* arrow = ArrowRoot.Get();
    const Vector3 point = TargetPoint();
    const Vector3 d = target->Position() - player->Position();
    // A target 3 across and 6 deep measures about 4.24 and is near; one 5 across is far. The
    // result is kept even while the cool-down hides the arrow.
    _visible = Vector3(d.x, 0, d.z * 0.5f).Magnitude() <= NearDistance;
    if (!visual || !arrow) return;
    if (_visible) {
        visual->SetPosition(point);
        visual->SetRotation(Quaternion::Identity());
        const TutoManager* tuto = TutoManager::Instance();
        // Trees and barns lift the arrow by 3, so with the default heights it bobs between 4.5 and
        // 6 instead of 1.5 and 3.
        const float b = tuto && tuto->TargetTreeOrBarn() ? 3.0f : 0.0f;
        const float wave = (std::sin(engine::Time::Now() * AnimationSpeed) + 1) / 2;
        arrow->SetLocalPosition(Vector3(0, engine::Mathf::Lerp(b + PointingHeightMin, b + PointingHeightMax, wave), 0));
        float yaw = 0;
        if (CameraRig* rig = CameraRig::Instance())
            if (engine::Camera* camera = rig->Camera.Get()) {
                // Only x and z enter the yaw, so the arrow turns with the camera's direction but
                // stays upright.
                const Vector3 away = arrow->Position() - camera->transform()->Position();
                yaw = std::atan2(away.x, away.z) * engine::Mathf::Rad2Deg;
            }
        arrow->SetLocalRotation(Quaternion::Euler(0, yaw, 0));
    } else {
        Vector3 flat = point - player->Position();
        flat.y = 0;
        // With the player right on the point there is no direction to normalise, so world z is
        // used.
        const Vector3 dir = flat.Magnitude() > 1e-4f ? flat.Normalized() : Vector3(0, 0, 1);
        Vector3 at = player->Position() + dir * TargetingDistance;
        at.y = 0.5f;
        visual->SetPosition(at);
        // Looking at a point of the same height, 0.5, keeps the heading level whatever the
        // target's own height.
        visual->LookAt(Vector3(point.x, 0.5f, point.z));
        arrow->SetLocalPosition(Vector3::Zero());
        arrow->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    }
}
