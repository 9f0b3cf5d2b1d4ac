/*
 * Works out the power-up's state from the stored start and duration on each call, so nothing has
 * to tick or expire.
 */
#include "core/SuperFarmerSave.h"

#include "core/FarmSave.h"
#include "core/GameManager.h"

using engine::DateTime;
using engine::TimeSpan;

bool SuperFarmerSave::IsSuperFarmerModeOn() const {
    return (DateTime::UtcNow() - SuperFarmerStartTime).TotalMinutes() <= SuperFarmerDuration;
}

TimeSpan SuperFarmerSave::RemainingSuperFarmerTime() const {
    const DateTime end = SuperFarmerStartTime.AddMinutes(SuperFarmerDuration);
    const DateTime now = DateTime::UtcNow();
    if (now > end) return TimeSpan::Zero();
    auto save = GameManager<FarmSave>::GameSave();
    // Tested after the end check, so a lapsed period gives zero even with unlimited power.
    if (save && save->UnlimitedPower) return TimeSpan::FromMinutes(SuperFarmerDuration);
    return end - now;
}

void SuperFarmerSave::AddSuperFarmerTime(float minutes) {
    if (IsSuperFarmerModeOn()) {
        // The start stays put: 10 minutes added to a 30-minute period begun 20 minutes ago leave
        // 20.
        SuperFarmerDuration += minutes;
        return;
    }
    SuperFarmerStartTime = DateTime::UtcNow();
    SuperFarmerDuration = minutes;
}
