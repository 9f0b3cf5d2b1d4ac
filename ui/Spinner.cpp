/*
 * Lowers the local z angle by RotationSpeed each second; at 45 a full turn takes eight seconds.
 */
#include "ui/Spinner.h"

#include "engine/loop/Time.h"
#include "engine/scene/Transform.h"

void Spinner::Update() {
    engine::Vector3 e = transform()->LocalEulerAngles();
    e.z += -RotationSpeed * engine::Time::DeltaTime();
    transform()->SetLocalEulerAngles(e);
}
