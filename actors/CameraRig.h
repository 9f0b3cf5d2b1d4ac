#pragma once
// The follow camera: a rig of nested pivots that trails one target (the farmer most of the
// time) and takes its framing from camera presets. From the outside in: the rig itself (follows
// the target), Offset (the preset's offset), YRotation (yaw and height), xRotation (pitch) and
// the camera at (0, 0, -distance). Each channel runs its own tween, so a request on one channel
// replaces only that channel's running tween.
#include "actors/CameraMovementFloat.h"
#include "actors/CameraMovementVector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "tools/ICameraTweakable.h"

class CameraRig : public engine::Behaviour, public ICameraTweakable {
public:
    // A framing: yaw, pitch, height, distance and offset, each with its duration.
    struct CameraPreset {
        CameraMovementFloat HorrizontalRotation;
        CameraMovementFloat VerticalRotation;
        CameraMovementFloat CameraHeight;
        CameraMovementFloat CameraDistance;
        CameraMovementVector3 Offset;
    };

    // What the rig follows; none stops following.
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Transform> Offset;
    engine::Ref<engine::Transform> YRotation;
    engine::Ref<engine::Transform> xRotation;
    // The camera at the end of the rig; what sprites turn toward.
    engine::Ref<engine::Camera> Camera;
    // The fastest the rig travels toward its target, in units per real second.
    float SpeedLimit = 20;

    static CameraRig* Instance() { return _instance; }

    // Follows the target, jumping to it first.
    void Init(engine::Transform* target);
    // Each channel takes its value over its duration times the multiplier (0: at once).
    // Refused while frozen or while the creative camera is on.
    void SetCameraPreset(const CameraPreset& preset, float durationMultiplier, engine::Ease ease, bool ignoreTimeScale);
    void SetXRotation(float angle, float duration, engine::Ease ease, bool ignoreTimeScale);
    void SetYRotation(float angle, float duration, engine::Ease ease, bool ignoreTimeScale);
    void SetHeight(float height, float duration, engine::Ease ease, bool ignoreTimeScale);
    void SetDistance(float distance, float duration, engine::Ease ease, bool ignoreTimeScale);
    void SetOffset(const engine::Vector3& offset, float duration, engine::Ease ease, bool ignoreTimeScale);
    // Per-frame steering of pitch or yaw (relative: `angle` is a rate in degrees per second).
    void MoveXRotation(float angle, float angularSpeed, bool relative);
    void MoveYRotation(float angle, float angularSpeed, bool relative);
    static float MoveAngleToward(float x, float tgtAngle, float angularSpeed, bool relative);
    void SetFreeze(bool state) { _isFreeze = state; }
    bool IsFrozen() const { return _isFreeze; }
    void ResetCamera() override {}

    void Awake() override { _instance = this; }
    void LateUpdate() override;
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    engine::Tween Channel(engine::Tween tween, engine::Ease ease, bool ignoreTimeScale);
    engine::GameObject* CameraObject() const;

    static inline CameraRig* _instance = nullptr;
    bool _isFreeze = false;
    engine::Tween _xrotTween;
    engine::Tween _yrotTween;
    engine::Tween _heightTween;
    engine::Tween _distTween;
    engine::Tween _offsetTween;
};

template <>
struct engine::FieldCodec<CameraRig::CameraPreset, void> : engine::RecordFieldCodec<CameraRig::CameraPreset> {
    static const auto& Form() {
        using P = CameraRig::CameraPreset;
        static const RecordCodec form("CameraPreset", "a camera preset",
                                      RecordField{"HorrizontalRotation", &P::HorrizontalRotation},
                                      RecordField{"VerticalRotation", &P::VerticalRotation},
                                      RecordField{"CameraHeight", &P::CameraHeight},
                                      RecordField{"CameraDistance", &P::CameraDistance}, RecordField{"Offset", &P::Offset});
        return form;
    }
};
