#pragma once
// One pet rental: the pet, the last check-in (local) and the seconds left. A rental that ran
// out while the game was closed ends quietly; one seen running in this run calls back once.
#include <string>

#include "engine/time/DateTime.h"

class AnimalTrialSave {
public:
    std::string AnimalTrialID;            // empty once the rental has ended
    engine::DateTime AnimalTrialCheckin;  // local
    double AnimalTrialRemainingSeconds = 0;

    AnimalTrialSave() = default;
    // A new rental, checked in now.
    AnimalTrialSave(std::string id, double remainingSecs);

    // Refreshes the countdown, then answers whether time is left.
    bool IsAnimalTrialActive();
    // Takes the time since the last check-in off the rental (the absolute difference, so a
    // clock set back still counts down) and checks in now.
    void RefreshAnimalTrial();

private:
    bool _isAnimalTrialActive = false;  // the last check in this run saw it running
};

template <class V>
void Describe(V& v, AnimalTrialSave& s) {
    v.Field("AnimalTrialID", s.AnimalTrialID);
    v.Field("AnimalTrialCheckin", s.AnimalTrialCheckin);
    v.Field("AnimalTrialRemainingSeconds", s.AnimalTrialRemainingSeconds);
}
