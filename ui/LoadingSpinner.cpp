/*
 * Rewrites the whole rotation each frame with x and y at zero, so only z accumulates.
 */
#include "ui/LoadingSpinner.h"

#include "engine/loop/Time.h"
#include "engine/scene/Transform.h"

void LoadingSpinner::Update() {
    const float z = transform()->EulerAngles().z;
    transform()->SetEulerAngles({0, 0, z + RotSpeed * engine::Time::DeltaTime()});
}
