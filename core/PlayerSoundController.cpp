/*
 * Plays the farmer's action sounds through the shared FarmSoundManager. Each action does nothing
 * while Disabled is set or no sound manager exists. Footsteps also need the player, which is
 * looked up among the parents and kept, and the world, to find the parcel at the player's
 * position.
 */
#include "core/PlayerSoundController.h"

#include "actors/FishemanPNJ.h"
#include "actors/PlayerController.h"
#include "core/FarmSoundManager.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

namespace {
FarmSoundManager* Sound() { return FarmSoundManager::Instance(); }
}

PlayerController* PlayerSoundController::PlayerObject() {
    if (!_player) _player = GetComponentInParent<PlayerController>();
    return _player.Get();
}

void PlayerSoundController::FootStep() {
    if (Disabled || !Sound()) return;
    // Grass is the fallback: it also plays when the player, the world or the parcel is not found.
    bool wood = false;
    PlayerController* player = PlayerObject();
    WorldController* world = WorldController::Instance();
    if (player && world) {
        const engine::Vector3 at = player->transform()->Position();
        if (Parcel* parcel = world->GetParcelAtPosition(at.x, at.z))
            wood = parcel->IsBridge || parcel->IsDock || parcel->IsPier || parcel->Fisheman;
    }
    Sound()->Play(wood ? "FootStepWood" : "FootStepGrass", false, 0.7f, 1);
}

void PlayerSoundController::Swing() {
    if (Disabled || !Sound()) return;
    const std::string& name = swing1 ? ScytheSwing1Sound : ScytheSwing2Sound;
    // Flipped after the guard, so a silent swing does not use up a turn in the alternation.
    swing1 = !swing1;
    Sound()->Play(name, false, 0.5f, engine::Random::Range(0.9f, 1.1f));
}

void PlayerSoundController::Seeding() {
    if (Disabled || !Sound()) return;
    Sound()->Play("Seeding" + std::to_string(engine::Random::Range(0, 3)), false, 1, 1);
}

void PlayerSoundController::StartFishing() {
    if (Disabled || !Sound()) return;
    Sound()->Play("FishingRodSwing", false, 1, 1);
}
