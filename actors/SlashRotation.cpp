#include "actors/SlashRotation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void SlashRotation::ReverseSlashRotation() {
    // The effect turns: the slash system's own object (this one when none is set), so the
    // component can sit beside the animator whose strokes call it.
    engine::ParticleSystem* sys = Sys.Get();
    engine::Transform* effect = sys ? sys->transform() : transform();
    effect->SetLocalEulerAngles(engine::Vector3(0, _last == 1 ? 180.0f : 0.0f, 0));
    _last = -_last;
    if (sys) sys->Play();
}
