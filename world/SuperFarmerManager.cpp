/*
 * Turns the remaining super-farmer time into a fractional level, from which the bar fill, the
 * current step and the size of the next purchase follow. The time itself is kept in the farm
 * save's record, while the step durations are static and shared by the managers.
 */
#include "world/SuperFarmerManager.h"

#include <algorithm>
#include <cmath>

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/SuperFarmerSave.h"
#include "ui/UIController.h"

float SuperFarmerManager::LevelOf(double seconds) {
    double before = 0;
    for (size_t i = 0; i < _superFarmerDurations.size(); ++i) {
        const double step = _superFarmerDurations[i];
        // With steps of 30, 90, 180 and 300 s, 75 s left is 45 s into the second step: 1 + 45 / 90
        // = 1.5.
        if (step > 0 && seconds < before + step) return static_cast<float>(i + (seconds - before) / step);
        before += step;
    }
    return static_cast<float>(_superFarmerDurations.size());
}

float SuperFarmerManager::RemainingTime() const {
    auto save = GameController::GameSave();
    // Unlike Save, a plain read makes no record.
    if (!save || !save->SuperFarmerSave) return 0;
    const double seconds = save->SuperFarmerSave->RemainingSuperFarmerTime().TotalSeconds();
    return LevelOf(seconds > 0 ? seconds : 0);
}

float SuperFarmerManager::RemainingTimePerFrac() const {
    const size_t n = _superFarmerDurations.size();
    return n > 0 ? RemainingTime() / static_cast<float>(n) : 0;
}

std::shared_ptr<SuperFarmerSave> SuperFarmerManager::Save() const {
    auto save = GameController::GameSave();
    if (!save) return nullptr;
    if (!save->SuperFarmerSave) save->SuperFarmerSave = std::make_shared<SuperFarmerSave>();
    return save->SuperFarmerSave;
}

int SuperFarmerManager::ComputeCurrentExtension() const {
    const float level = RemainingTime();
    // -1 sets "nothing left" apart from being inside step 0, so the next purchase starts at step
    // 0.
    if (level == 0) return -1;
    return std::min(static_cast<int>(std::floor(level)), static_cast<int>(_superFarmerDurations.size()));
}

float SuperFarmerManager::GetNextExtraTime() const {
    const int n = static_cast<int>(_superFarmerDurations.size());
    if (n == 0) return 0;
    // With 75 s left the current step is 1, so step 2 gives 180 / 60 = 3 minutes. The clamp keeps
    // the last step for higher levels.
    const int step = std::clamp(ComputeCurrentExtension() + 1, 0, n - 1);
    return static_cast<float>(_superFarmerDurations[static_cast<size_t>(step)]) / 60.0f;
}

void SuperFarmerManager::OnSuperFarmerBought(float minutes) {
    auto record = Save();
    if (!record) return;
    GameController* game = GameController::Instance();
    if (PlayerController* player = game ? game->Player.Get() : nullptr) {
        // Asked before the time is added, to tell a running period from a new one.
        if (record->IsSuperFarmerModeOn())
            player->SuperFarmerAnim();
        else
            player->EnableSuperFarmer(true, true);
    }
    record->AddSuperFarmerTime(minutes);
    // Comes after the time is added, since the fill is computed from the record.
    if (UIController* ui = UIController::Instance()) ui->TweenSFBars(RemainingTimePerFrac());
    if (game) game->SaveGame();
}
