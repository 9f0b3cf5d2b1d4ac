/*
 * Reads the purchase count from the preferences on first use and serves it from memory afterwards.
 */
#include "world/ParcelPriceController.h"

#include "engine/prefs/Prefs.h"

int ParcelPriceController::CurrentIndex() {
    // -1 means not read yet; a missing preference counts as 0 purchases.
    if (_currentIndex == -1) _currentIndex = engine::Prefs::GetInt(PrefKey, 0);
    return _currentIndex;
}

void ParcelPriceController::SetCurrentIndex(int value) {
    _currentIndex = value;
    engine::Prefs::SetInt(PrefKey, value);
    engine::Prefs::Save();
}

void ParcelPriceController::Awake() { _instanceRef = this; }

void ParcelPriceController::OnDestroy() {
    if (_instanceRef == this) _instanceRef = nullptr;
}
