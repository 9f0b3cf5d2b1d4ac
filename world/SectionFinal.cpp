#include "world/SectionFinal.h"

#include "engine/scene/Transform.h"
#include "world/Parcel.h"

void SectionFinal::RefreshEndSection() {
    _unlockedParcelCount = 0;
    for (const auto& p : LockedParcels) {
        const Parcel* parcel = p.Get();
        if (!parcel || parcel->IsLocked) break;
        ++_unlockedParcelCount;
    }
    _triggerZPos = transform()->Position().z + static_cast<float>(_unlockedParcelCount) * Parcel::Size - Parcel::Size;
}
