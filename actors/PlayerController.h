#pragma once
// The farmer the player steers. So far it keeps what the game asks of it around popups,
// travel and world loads: frozen or free, riding or not, and its marker on the map. The stick,
// touching and tools come with the actors.
#include "actors/HumanController.h"
#include "engine/scene/GameObject.h"

class PlayerController : public HumanController {
public:
    // The player's marker on the map, shown after every world load.
    engine::Ref<engine::GameObject> MiniMapDot;
    // The super-farmer tool set is in use.
    bool IsSuperFarmer = false;

    // Once only, once the game is initialised; ends by setting the player free.
    void Init();
    void FreezePlayer(bool instant = false);
    void UnFreeze();
    void SetBikeState(bool state);
    // Remembers riding before travel or a mini-game; the game controller restores it after.
    void SaveBikeState() { _wasOnBike = _onBike; }
    bool GetBikePreviousState() const { return _wasOnBike; }

private:
    bool _isInitialized = false;
};
