/*
 * Plays the seeding effect of the human wearing this skin, and does nothing when a link on the way
 * to its first particle system is missing.
 */
#include "world/FXTrigger.h"

#include "actors/HumanController.h"
#include "actors/HumanSkin.h"
#include "world/SmoothFXActivation.h"

void FXTrigger::TriggerFX() {
    HumanController* human = Controller.Get();
    HumanSkin* skin = human ? human->SkinInstance.Get() : nullptr;
    SmoothFXActivation* seed = skin ? skin->FX_Seed.Get() : nullptr;
    if (!seed || seed->Systems.empty()) return;
    if (engine::ParticleSystem* system = seed->Systems.front().Get()) system->Play();
}
