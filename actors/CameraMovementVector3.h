#pragma once
// The offset channel of a camera preset: a local position and the seconds to reach it.
#include "engine/math/Vector3.h"
#include "engine/reflect/RecordCodec.h"

struct CameraMovementVector3 {
    engine::Vector3 Value;
    float Duration = 1;
};

template <>
struct engine::FieldCodec<CameraMovementVector3, void> : engine::RecordFieldCodec<CameraMovementVector3> {
    static const auto& Form() {
        static const RecordCodec form("CameraMovementVector3", "a camera offset channel",
                                      RecordField{"Value", &CameraMovementVector3::Value},
                                      RecordField{"Duration", &CameraMovementVector3::Duration});
        return form;
    }
};
