#include "core/PlayerSoundController.h"

#include "core/FarmSoundManager.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
FarmSoundManager* Sound() { return FarmSoundManager::Instance(); }
}

engine::Component* PlayerSoundController::PlayerObject() {
    if (!_player) _player = engine::Ref<IPlayerController>(GetComponentInParent<IPlayerController>());
    return dynamic_cast<engine::Component*>(_player.Get());
}

void PlayerSoundController::FootStep() {
    if (Disabled || !Sound()) return;
    bool wood = false;
    engine::Component* player = PlayerObject();
    IWorldController* world = GameControllerHooks::World.Get();
    if (player && world) {
        if (IParcel* parcel = world->GetParcelAt(player->transform()->Position()))
            wood = parcel->IsBridge() || parcel->IsDock() || parcel->IsPier() || parcel->HasFisherman();
    }
    Sound()->Play(wood ? "FootStepWood" : "FootStepGrass", false, 0.7f, 1);
}

void PlayerSoundController::Swing() {
    if (Disabled || !Sound()) return;
    const std::string& name = swing1 ? ScytheSwing1Sound : ScytheSwing2Sound;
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
