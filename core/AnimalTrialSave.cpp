/*
 * Charges a rental for the wall-clock time between check-ins, so the first refresh after loading
 * also takes off the time the game was closed. The running flag is not among the described fields,
 * so it starts false in each run.
 */
#include "core/AnimalTrialSave.h"

#include <cmath>

#include "core/GameController.h"

using engine::DateTime;

AnimalTrialSave::AnimalTrialSave(std::string id, double remainingSecs)
    : AnimalTrialID(std::move(id)), AnimalTrialCheckin(DateTime::Now()), AnimalTrialRemainingSeconds(remainingSecs) {}

bool AnimalTrialSave::IsAnimalTrialActive() {
    RefreshAnimalTrial();
    _isAnimalTrialActive = AnimalTrialRemainingSeconds > 0;
    return _isAnimalTrialActive;
}

void AnimalTrialSave::RefreshAnimalTrial() {
    const DateTime now = DateTime::Now();
    AnimalTrialRemainingSeconds -= std::fabs((now - AnimalTrialCheckin).TotalSeconds());
    if (AnimalTrialRemainingSeconds < 0) {
        AnimalTrialRemainingSeconds = 0;
        // The id and the flag are cleared before the callback, so a handler that queries this
        // record finds it ended and causes no second call.
        const std::string oldId = std::move(AnimalTrialID);
        AnimalTrialID.clear();
        if (_isAnimalTrialActive) {
            _isAnimalTrialActive = false;
            if (GameController* game = GameController::Instance()) game->OnAnimalTrialEnded(oldId);
        }
    }
    AnimalTrialCheckin = now;
}
