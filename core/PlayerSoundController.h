#pragma once
// The farmer's footsteps (wood or grass by the parcel underfoot), scythe swings, seeding and
// fishing cast. Skins worn by workers and display copies of skins are Disabled and stay silent.
#include <string>

#include "core/HumanSoundController.h"

class PlayerController;

class PlayerSoundController : public HumanSoundController {
public:
    std::string ScytheSwing1Sound = "ScytheSwing1";
    std::string ScytheSwing2Sound = "ScytheSwing2";
    bool Disabled = false;

    void FootStep() override;
    void Swing() override;
    void Seeding() override;
    void StartFishing() override;

private:
    // The player above the skin, found on first use.
    PlayerController* PlayerObject();
    engine::Ref<PlayerController> _player;
    bool swing1 = true;
};
