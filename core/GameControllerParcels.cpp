// The parcels offered for purchase now, the cheapest of which blinks on the map, and the ends
// of the barn and bike rentals.
#include <algorithm>

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

void GameController::SubscribeParcelToUnlockableParcels(Parcel& parcel) {
    // Parcels numbered 900 or more are never offered.
    if (parcel.SectionIndex >= 900) return;
    if (std::any_of(_unlockableParcels.begin(), _unlockableParcels.end(), [&](const auto& p) { return p.Get() == &parcel; }))
        return;
    _unlockableParcels.emplace_back(&parcel);
    RefreshCheapestParcel();
}

void GameController::UnsubscribeParcelToUnlockableParcels(Parcel& parcel) {
    auto it = std::find_if(_unlockableParcels.begin(), _unlockableParcels.end(), [&](const auto& p) { return p.Get() == &parcel; });
    if (it == _unlockableParcels.end()) return;
    _unlockableParcels.erase(it);
    RefreshCheapestParcel();
}

void GameController::RefreshCheapestParcel() {
    std::erase_if(_unlockableParcels, [](const auto& p) { return !p; });
    auto save = GameSave();
    auto world = save ? save->CurrentWorld() : nullptr;
    const int land = world ? world->LandBalance() : 0;
    // Parcels whose land is covered come first, then the lower price.
    std::sort(_unlockableParcels.begin(), _unlockableParcels.end(), [land](const auto& a, const auto& b) {
        const bool aCovered = land >= a->LandUnlockPrice;
        const bool bCovered = land >= b->LandUnlockPrice;
        if (aCovered != bCovered) return aCovered;
        return a->UnlockPrice < b->UnlockPrice;
    });
    if (_unlockableParcels.empty()) return;
    if (Parcel* previous = _cheapestParcel.Get()) previous->POIStopBlink();
    _cheapestParcel = _unlockableParcels.front();
    _cheapestParcel->POIBlink();
}

void GameController::OnBikeTrialEnded() {
    // The bike spots and the HUD's bike button refresh with them.
    auto save = GameSave();
    if (save && save->VIPSubscription) return;
    if (PlayerController* player = Player.Get()) player->SetBikeState(false);
}

void GameController::OnBarnTrialEnded() {
    if (WorldController* worlds = WorldController::Instance()) worlds->ToggleBigBarns(false);
}
