#include "actors/PlayerController.h"

void PlayerController::Init() {
    if (_isInitialized) return;
    _isInitialized = true;
    UnFreeze();
}

void PlayerController::FreezePlayer(bool) {
    _canMove = false;
    IsFreeze = true;
}

void PlayerController::UnFreeze() {
    if (!_isInitialized) Init();
    _canMove = true;
    IsFreeze = false;
}

void PlayerController::SetBikeState(bool state) { _onBike = state; }
