#pragma once
// A boat moored at a dock: it puffs smoke when the map's boat travel lands there.
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

class Boat : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> Smoke;

    // Plays the smoke and stops it `duration` seconds later.
    void PlaySmoke(float duration);
};
