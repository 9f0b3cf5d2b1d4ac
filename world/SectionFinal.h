#pragma once
// A world's final bridge section: the bridge parcels from the shore out to the seaplane and
// how many of them lead unbroken from the shore. While the farmer is out on it the camera
// takes its own view, the map points an arrow, and the owl comes with a hint when the next
// bridge parcel is still out of reach.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/DateTime.h"

class Hydravion;
class Parcel;

class SectionFinal : public engine::Behaviour {
public:
    // The bridge parcels from the shore outward, one grid row apart along +z.
    std::vector<engine::Ref<Parcel>> LockedParcels;
    engine::Ref<Hydravion> Plane;
    // Shown on the map while the farmer is inside.
    engine::Ref<engine::GameObject> MiniMapArrow;

    // Recounts the leading unlocked parcels; at every world load and parcel unlock.
    void RefreshEndSection();
    bool BridgeCompleted() const { return _unlockedParcelCount >= static_cast<int>(LockedParcels.size()); }
    int UnlockedParcelCount() const { return _unlockedParcelCount; }
    bool IsInFinalSection() const { return _isInFinalSection; }
    float TriggerZPos() const { return _triggerZPos; }
    // The next bridge parcel to buy; none once the bridge is complete.
    Parcel* NextParcel() const;
    void ApplyCameraPreset();

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Update() override;

private:
    void SetInside(bool inside);
    // The world's coins and land already cover what the parcel still asks.
    static bool CanBuyNow(const Parcel& parcel);

    int _unlockedParcelCount = 0;
    bool _isInFinalSection = false;
    bool _triggerOwl = false;
    float _triggerZPos = 0;
    engine::DateTime _lastOwlTime = engine::DateTime::MinValue();
};
