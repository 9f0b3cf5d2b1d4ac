/*
 * Grants a product by name and saves the game. "VIP" sets the subscription flag, selects vehicle 0
 * and puts the player on the bike; other names, or missing save data, grant nothing and lead only
 * to the save.
 */
#include "monetisation/IAPHandler.h"

#include "actors/PlayerController.h"
#include "actors/VehicleManager.h"
#include "core/GameController.h"

void IAPHandler::ValidatePurchase(const std::string& name, bool) {
    GameController* game = GameController::Instance();
    auto save = GameController::GameSave();
    if (name == "VIP" && save) {
        save->VIPSubscription = true;
        if (VehicleManager* vehicles = VehicleManager::instance()) vehicles->SetCurVehicleId(0);
        if (PlayerController* player = game ? game->Player.Get() : nullptr) player->SetBikeState(true);
    }
    if (game) game->SaveGame();
}
