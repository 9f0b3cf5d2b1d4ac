#pragma once
// One channel of a camera preset: a value and the seconds the rig takes to reach it.
#include "engine/reflect/RecordCodec.h"

struct CameraMovementFloat {
    float Value = 0;
    float Duration = 1;
};

template <>
struct engine::FieldCodec<CameraMovementFloat, void> : engine::RecordFieldCodec<CameraMovementFloat> {
    static const auto& Form() {
        static const RecordCodec form("CameraMovementFloat", "a camera channel",
                                      RecordField{"Value", &CameraMovementFloat::Value},
                                      RecordField{"Duration", &CameraMovementFloat::Duration});
        return form;
    }
};
