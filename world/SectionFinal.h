#pragma once
// A world's final bridge section: the bridge parcels from the shore outward and how many of
// them lead unbroken from the shore. The camera, the map arrow and the owl's hint come with
// the actors.
#include <vector>

#include "engine/scene/Component.h"

class Parcel;

class SectionFinal : public engine::Behaviour {
public:
    // The bridge parcels from the shore outward, one grid row apart along +z.
    std::vector<engine::Ref<Parcel>> LockedParcels;

    // Recounts the leading unlocked parcels; at every world load and parcel unlock.
    void RefreshEndSection();
    bool BridgeCompleted() const { return _unlockedParcelCount >= static_cast<int>(LockedParcels.size()); }
    int UnlockedParcelCount() const { return _unlockedParcelCount; }

private:
    int _unlockedParcelCount = 0;
    float _triggerZPos = 0;
};
