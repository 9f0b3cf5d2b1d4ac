#include "actors/WorkerController.h"

#include <algorithm>

#include "core/GameController.h"
#include "engine/math/Mathf.h"
#include "world/Field.h"

std::shared_ptr<CropData> WorkerController::Crop() const {
    const Field* field = Fields.empty() ? nullptr : Fields.front().Get();
    return field ? field->Crop : nullptr;
}

float WorkerController::GetFillPerMinute() const {
    const GameController* game = GameController::Instance();
    if (!game) return 0;
    const float levels = static_cast<float>(game->WorkersNbUpgrades);
    const float t = levels > 0 ? static_cast<float>(Level) / levels : 1.0f;
    return engine::Mathf::Lerp(game->WorkerFillSpeedMin, game->WorkerFillSpeedMax, t);
}

void WorkerController::IncreasePurseQuantity(int amount) {
    _purse = std::min(_purseCapacity, _purse + std::clamp(amount, 0, _purseCapacity));
}

float WorkerController::GetRunningSpeed() const {
    const GameController* game = GameController::Instance();
    if (!game) return 1;
    return engine::Mathf::Lerp(game->WorkerSpeedMin, game->WorkerSpeedMax, engine::Mathf::InverseLerp(1, 1.5f, BaseSpeed));
}
