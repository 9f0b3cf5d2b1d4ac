#pragma once
// Keeps a flat sprite turned toward the rig's camera.
#include "engine/scene/Component.h"

class CameraFacing : public engine::Behaviour {
public:
    // Turns the object's forward axis to point from the camera to the object.
    void Reset();
};
