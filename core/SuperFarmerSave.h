#pragma once
// The super-farmer power-up's period: when it began (UTC) and how many minutes it lasts.
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"

class SuperFarmerSave {
public:
    engine::DateTime SuperFarmerStartTime;  // UTC
    float SuperFarmerDuration = 0;          // minutes

    // The minutes since the start are at most the duration.
    bool IsSuperFarmerModeOn() const;
    // Zero once the period is over; the whole duration while the unlimited-power product is
    // owned; otherwise what is left of the period.
    engine::TimeSpan RemainingSuperFarmerTime() const;
    // Lengthens a running period, or starts a new one now.
    void AddSuperFarmerTime(float minutes);
};

template <class V>
void Describe(V& v, SuperFarmerSave& s) {
    v.Field("SuperFarmerStartTime", s.SuperFarmerStartTime);
    v.Field("SuperFarmerDuration", s.SuperFarmerDuration);
}
