#include "monetisation/ExitDetector.h"

#include "core/GameController.h"
#include "engine/log/Log.h"

void ExitDetector::OnApplicationPause(bool paused) {
    if (!paused) return;
    GameController* game = GameController::Instance();
    if (!game || !game->isInitialized) return;
    engine::Log::Info("The application pauses: saving");
    game->SaveGame();
}
