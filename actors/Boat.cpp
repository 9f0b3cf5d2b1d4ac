/*
 * Switches the smoke on and schedules its stop.
 */
#include "actors/Boat.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void Boat::PlaySmoke(float duration) {
    engine::ParticleSystem* smoke = Smoke.Get();
    if (!smoke) return;
    smoke->gameObject()->SetActive(true);
    smoke->Play();
    engine::Ref<engine::ParticleSystem> ref(smoke);
    // Linked to the boat, so the pending stop is dropped if the boat is destroyed first.
    engine::Tweens::DelayedCall(duration, [ref] {
        if (engine::ParticleSystem* s = ref.Get()) s->Stop();
    }, false).SetLink(gameObject());
}
