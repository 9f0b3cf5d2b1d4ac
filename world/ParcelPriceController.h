#pragma once
// The count of parcels bought on this device over all worlds: from the 21st purchase on, every
// parcel costs half. Kept in the preference "ParcelPriceController_CurrentIndex".
#include "engine/scene/Component.h"

class ParcelPriceController : public engine::Behaviour {
public:
    static constexpr const char* PrefKey = "ParcelPriceController_CurrentIndex";

    static ParcelPriceController* instance() { return _instanceRef; }
    static int CurrentIndex();
    // Stored at once.
    static void SetCurrentIndex(int value);
    // Forgets the value read (tests, a new preference store).
    static void ResetCache() { _currentIndex = -1; }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline ParcelPriceController* _instanceRef = nullptr;
    static inline int _currentIndex = -1;
};
