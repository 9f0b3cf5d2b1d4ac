/*
 * Drives a camera through a chain of pivots while the rig itself follows a target. A preset is
 * split into five channels, each with its own setter and tween, so one can be changed without
 * disturbing the others. A setter given no duration applies its value at once, and the Move
 * methods turn a pivot step by step instead. LateUpdate only moves the rig's root, so following
 * and the channels do not compete.
 */
#include "actors/CameraRig.h"

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "tools/CreativeCameraManager.h"

using engine::Vector3;

void CameraRig::Init(engine::Transform* target) {
    Target = target;
    // Jumps straight to the target, so the rig does not have to travel there under the speed
    // limit.
    if (target) transform()->SetPosition(target->Position());
}

engine::GameObject* CameraRig::CameraObject() const {
    engine::Camera* camera = Camera.Get();
    return camera ? camera->gameObject() : gameObject();
}

engine::Tween CameraRig::Channel(engine::Tween tween, engine::Ease ease, bool ignoreTimeScale) {
    // The link ends the tween together with the camera object, or with the rig's own object when
    // no camera is set.
    return tween.SetEase(ease).SetUpdate(ignoreTimeScale).SetLink(CameraObject());
}

void CameraRig::SetCameraPreset(const CameraPreset& preset, float durationMultiplier, engine::Ease ease,
                                bool ignoreTimeScale) {
    // Only whole presets are held back here; the single-channel setters do not check these flags.
    if (CreativeCameraManager::IsEnabled || _isFreeze) return;
    // The multiplier scales each channel's own duration, so 0 applies the whole preset at once.
    SetXRotation(preset.VerticalRotation.Value, preset.VerticalRotation.Duration * durationMultiplier, ease,
                 ignoreTimeScale);
    SetYRotation(preset.HorrizontalRotation.Value, preset.HorrizontalRotation.Duration * durationMultiplier, ease,
                 ignoreTimeScale);
    SetHeight(preset.CameraHeight.Value, preset.CameraHeight.Duration * durationMultiplier, ease, ignoreTimeScale);
    SetDistance(preset.CameraDistance.Value, preset.CameraDistance.Duration * durationMultiplier, ease, ignoreTimeScale);
    SetOffset(preset.Offset.Value, preset.Offset.Duration * durationMultiplier, ease, ignoreTimeScale);
}

void CameraRig::SetXRotation(float angle, float duration, engine::Ease ease, bool ignoreTimeScale) {
    // The running tween is killed before anything else, even for an instant change, or it would go
    // on overwriting the new angle.
    _xrotTween.Kill();
    engine::Transform* pivot = xRotation.Get();
    if (!pivot) return;
    if (duration <= 0) {
        pivot->SetLocalEulerAngles(Vector3(angle, 0, 0));
        return;
    }
    _xrotTween = Channel(engine::TransformTweens::LocalRotate(pivot, Vector3(angle, 0, 0), duration), ease, ignoreTimeScale);
}

void CameraRig::SetYRotation(float angle, float duration, engine::Ease ease, bool ignoreTimeScale) {
    _yrotTween.Kill();
    engine::Transform* pivot = YRotation.Get();
    if (!pivot) return;
    if (duration <= 0) {
        pivot->SetLocalEulerAngles(Vector3(0, angle, 0));
        return;
    }
    _yrotTween = Channel(engine::TransformTweens::LocalRotate(pivot, Vector3(0, angle, 0), duration), ease, ignoreTimeScale);
}

void CameraRig::SetHeight(float height, float duration, engine::Ease ease, bool ignoreTimeScale) {
    _heightTween.Kill();
    // Height shares its pivot with the Y rotation, but one tween moves it and the other turns it,
    // so both can run together.
    engine::Transform* pivot = YRotation.Get();
    if (!pivot) return;
    if (duration <= 0) {
        pivot->SetLocalPosition(Vector3(0, height, 0));
        return;
    }
    _heightTween = Channel(engine::TransformTweens::LocalMoveY(pivot, height, duration), ease, ignoreTimeScale);
}

void CameraRig::SetDistance(float distance, float duration, engine::Ease ease, bool ignoreTimeScale) {
    _distTween.Kill();
    engine::Camera* camera = Camera.Get();
    if (!camera) return;
    engine::Transform* t = camera->transform();
    if (duration <= 0) {
        // The camera sits behind its parent along local z, so a distance of 10 becomes z = -10.
        t->SetLocalPosition(Vector3(0, 0, -distance));
        return;
    }
    _distTween = Channel(engine::TransformTweens::LocalMoveZ(t, -distance, duration), ease, ignoreTimeScale);
}

void CameraRig::SetOffset(const Vector3& offset, float duration, engine::Ease ease, bool ignoreTimeScale) {
    _offsetTween.Kill();
    engine::Transform* pivot = Offset.Get();
    if (!pivot) return;
    if (duration <= 0) {
        pivot->SetLocalPosition(offset);
        return;
    }
    _offsetTween = Channel(engine::TransformTweens::LocalMove(pivot, offset, duration), ease, ignoreTimeScale);
}

float CameraRig::MoveAngleToward(float x, float tgtAngle, float angularSpeed, bool relative) {
    const float dt = engine::Time::DeltaTime();
    // In relative mode tgtAngle is a rate in degrees per second and angularSpeed is ignored.
    if (relative) return x + tgtAngle * dt;
    const float step = angularSpeed * dt;
    // Takes the shorter way round without overshooting. From 350 toward 10 at 90 degrees per
    // second with a step of 0.1 s, the difference is 20, the clamp allows 9, and the result is
    // 359.
    return x + engine::Mathf::Clamp(engine::Mathf::DeltaAngle(x, tgtAngle), -step, step);
}

void CameraRig::MoveXRotation(float angle, float angularSpeed, bool relative) {
    // A tween still running on this channel would fight the manual turn.
    _xrotTween.Kill();
    engine::Transform* pivot = xRotation.Get();
    if (!pivot) return;
    Vector3 e = pivot->LocalEulerAngles();
    e.x = MoveAngleToward(e.x, angle, angularSpeed, relative);
    pivot->SetLocalEulerAngles(e);
}

void CameraRig::MoveYRotation(float angle, float angularSpeed, bool relative) {
    _yrotTween.Kill();
    engine::Transform* pivot = YRotation.Get();
    if (!pivot) return;
    Vector3 e = pivot->LocalEulerAngles();
    e.y = MoveAngleToward(e.y, angle, angularSpeed, relative);
    pivot->SetLocalEulerAngles(e);
}

// Runs after the regular updates, so a target moved in Update is followed in the same frame.
void CameraRig::LateUpdate() {
    if (CreativeCameraManager::IsEnabled) return;
    engine::Transform* target = Target.Get();
    if (!target) return;
    const Vector3 from = transform()->Position();
    Vector3 delta = target->Position() - from;
    // Unscaled time keeps the rig following while the game is slowed or paused. A limit of 10 over
    // a 0.02 s frame allows 0.2 units; a shorter gap is closed completely.
    const float limit = SpeedLimit * engine::Time::UnscaledDeltaTime();
    if (delta.Magnitude() > limit) delta = delta.Normalized() * limit;
    transform()->SetPosition(from + delta);
}
