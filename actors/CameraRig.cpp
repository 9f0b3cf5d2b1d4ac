#include "actors/CameraRig.h"

void CameraRig::Init(engine::Transform* target) {
    Target = target;
    if (target) transform()->SetPosition(target->Position());
}
