/*
 * Turns the object around its z axis each frame, in proportion to the time that passed.
 */
#include "world/JapaneseSun.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"

void JapaneseSun::Update() {
    currentRot += std::fmod(RotatingSpeed * engine::Time::DeltaTime(), 360.0f);
    transform()->SetRotation(engine::Quaternion::Euler(0, 0, currentRot));
}
