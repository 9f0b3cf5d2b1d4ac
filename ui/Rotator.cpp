/*
 * Turns Base by Axis times Speed each second, so a longer Axis also turns it faster.
 */
#include "ui/Rotator.h"

#include "engine/loop/Time.h"

void Rotator::Update() {
    if (engine::Transform* t = Base.Get()) t->Rotate(Axis * (Speed * engine::Time::DeltaTime()), engine::Space::Self);
}
