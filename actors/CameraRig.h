#pragma once
// The follow camera's rig. So far it has what the game controller asks of it after every
// world load: the target to follow, the presets it is handed and the camera distance. The
// pivots, their tweens and the following come with the actors.
#include "actors/CameraMovementFloat.h"
#include "actors/CameraMovementVector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

class CameraRig : public engine::Behaviour {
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
    // The camera at the end of the rig; what sprites turn toward.
    engine::Ref<engine::Camera> Camera;

    static CameraRig* Instance() { return _instance; }

    // Follows the target from its position on.
    void Init(engine::Transform* target);
    // Each channel takes its value over its duration times the multiplier (0: at once).
    void SetCameraPreset(const CameraPreset& preset, float durationMultiplier, engine::Ease ease, bool ignoreTimeScale) {}
    void SetDistance(float distance, float duration, engine::Ease ease, bool ignoreTimeScale) {}

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    static inline CameraRig* _instance = nullptr;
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
