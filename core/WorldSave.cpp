/*
 * Looks up, creates and removes the world's records by linear search, skipping null entries in the
 * lists.
 */
#include "core/WorldSave.h"

#include <algorithm>

// The second time copies the first, which is declared earlier in the class, so both come from one
// clock reading.
WorldSave::WorldSave() : LastSavedTime(engine::DateTime::Now()), LastExitTime(LastSavedTime) {}

bool WorldSave::IsParcelUnlocked(const ParcelPosition& parcelIndex) const {
    return std::any_of(UnlockedParcels.begin(), UnlockedParcels.end(),
                       [&](const auto& p) { return p && *p == parcelIndex; });
}

std::shared_ptr<BarnSave> WorldSave::GetBarnSave(std::string_view id, bool create) {
    // Searching from the back makes the newest of any duplicate records win.
    for (auto it = Barns.rbegin(); it != Barns.rend(); ++it)
        if (*it && (*it)->ID && *(*it)->ID == id) return *it;
    if (!create) return nullptr;
    auto save = std::make_shared<BarnSave>(std::string(id));
    Barns.push_back(save);
    return save;
}

std::shared_ptr<ParcelWallet> WorldSave::GetWalletForParcel(const ParcelPosition& index, bool create) {
    for (auto it = ParcelWallets.rbegin(); it != ParcelWallets.rend(); ++it)
        if (*it && (*it)->Position() == index) return *it;
    if (!create) return nullptr;
    auto wallet = std::make_shared<ParcelWallet>(index.x, index.y, HugeNumber(0));
    ParcelWallets.push_back(wallet);
    return wallet;
}

void WorldSave::RemoveWalletForParcel(const ParcelPosition& index) {
    // Erases duplicates too; otherwise GetWalletForParcel would next find an older wallet for the
    // same parcel.
    std::erase_if(ParcelWallets, [&](const auto& w) { return w && w->Position() == index; });
}
