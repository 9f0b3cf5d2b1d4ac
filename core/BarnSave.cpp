#include "core/BarnSave.h"

#include "core/GameController.h"

BarnSave::BarnSave(std::string id) : ID(std::move(id)) {
    // New records start with the third worker's upgrade paid by video when the game says so.
    if (const GameController* game = GameController::Instance(); game && game->UseAdOnThirdWorker) UpgradeIsAd[2] = true;
}
