#pragma once
// The diamond pick-up the game controller throws around the farmer. Its diamonds were credited
// when it was thrown, so a drop that dies on its way takes nothing with it; on landing it only
// shows them arriving at the diamond counter or the piggy bank.
#include "world/Drop.h"

class HCDrop : public Drop {
public:
    // A diamond flies to the HUD's counter and the drop goes.
    void AddToHCBalance(int value);
    // A diamond flies to the piggy bank; one the full bank did not take bounces off it.
    void AddToPiggyBank(bool taken = true);
};
