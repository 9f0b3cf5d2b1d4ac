#include "world/SuperFarmerManager.h"

#include "core/GameController.h"

float SuperFarmerManager::LevelOf(double seconds) {
    double before = 0;
    for (size_t i = 0; i < _superFarmerDurations.size(); ++i) {
        const double step = _superFarmerDurations[i];
        if (step > 0 && seconds < before + step) return static_cast<float>(i + (seconds - before) / step);
        before += step;
    }
    return static_cast<float>(_superFarmerDurations.size());
}

float SuperFarmerManager::RemainingTime() const {
    auto save = GameController::GameSave();
    if (!save || !save->SuperFarmerSave) return 0;
    const double seconds = save->SuperFarmerSave->RemainingSuperFarmerTime().TotalSeconds();
    return LevelOf(seconds > 0 ? seconds : 0);
}

float SuperFarmerManager::RemainingTimePerFrac() const {
    const size_t n = _superFarmerDurations.size();
    return n > 0 ? RemainingTime() / static_cast<float>(n) : 0;
}
