/*
 * Starts and stops the pouring particles, and while pouring resets the droplet's rotation every
 * frame, which undoes the turn of the arm.
 */
#include "world/WateringCan.h"

#include "engine/math/Quaternion.h"

void WateringCan::Active() {
    IsPlayerWaterring = true;
    if (engine::ParticleSystem* sys = Sys.Get()) sys->Play();
}

void WateringCan::Desactive() {
    IsPlayerWaterring = false;
    if (engine::ParticleSystem* sys = Sys.Get()) sys->Stop();
}

void WateringCan::Update() {
    if (!IsPlayerWaterring) return;
    if (engine::Transform* drop = Droplet.Get()) drop->SetRotation(engine::Quaternion::Identity());
}
