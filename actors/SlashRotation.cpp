#include "actors/SlashRotation.h"

#include "engine/scene/Transform.h"

void SlashRotation::ReverseSlashRotation() {
    transform()->SetLocalEulerAngles(engine::Vector3(0, _last == 1 ? 180.0f : 0.0f, 0));
    _last = -_last;
    if (engine::ParticleSystem* sys = Sys.Get()) sys->Play();
}
