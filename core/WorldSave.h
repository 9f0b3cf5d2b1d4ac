#pragma once
// One world's progress: its coin balance, inventory, the records of its objects by name, the
// parcels bought and the coins paid into locked ones.
#include <memory>
#include <string_view>
#include <vector>

#include "core/AnimalSave.h"
#include "core/BarnSave.h"
#include "core/CropSave.h"
#include "core/FieldSave.h"
#include "core/HugeNumber.h"
#include "core/ParcelPosition.h"
#include "core/ParcelWallet.h"
#include "core/TreeSave.h"
#include "engine/time/DateTime.h"

class WorldSave {
public:
    HugeNumber Balance = HugeNumber(7);
    std::vector<std::shared_ptr<CropSave>> Crops;
    std::vector<std::shared_ptr<TreeSave>> Trees;
    std::vector<std::shared_ptr<AnimalSave>> Animals;
    std::vector<std::shared_ptr<FieldSave>> Fields;
    std::vector<std::shared_ptr<BarnSave>> Barns;
    std::vector<std::shared_ptr<ParcelPosition>> UnlockedParcels;  // in the order bought
    std::vector<std::shared_ptr<ParcelWallet>> ParcelWallets;
    bool FishermanUnlock = false;
    engine::DateTime LastSavedTime;  // local
    engine::DateTime LastExitTime;   // local

    // Both times are the creation time.
    WorldSave();

    bool IsParcelUnlocked(const ParcelPosition& parcelIndex) const;
    // The land currency: how many parcels were bought.
    int LandBalance() const { return static_cast<int>(UnlockedParcels.size()); }
    // The last record with that ID; with `create`, a new one is appended when there is none.
    std::shared_ptr<BarnSave> GetBarnSave(std::string_view id, bool create);
    // The last wallet at that position; with `create`, a new empty one is appended when there is none.
    std::shared_ptr<ParcelWallet> GetWalletForParcel(const ParcelPosition& index, bool create);
    // Removes every wallet at that position (the parcel was bought).
    void RemoveWalletForParcel(const ParcelPosition& index);
};

template <class V>
void Describe(V& v, WorldSave& s) {
    v.Field("Balance", s.Balance);
    v.Field("Crops", s.Crops);
    v.Field("Trees", s.Trees);
    v.Field("Animals", s.Animals);
    v.Field("Fields", s.Fields);
    v.Field("Barns", s.Barns);
    v.Field("UnlockedParcels", s.UnlockedParcels);
    v.Field("ParcelWallets", s.ParcelWallets);
    v.Field("FishermanUnlock", s.FishermanUnlock);
    v.Field("LastSavedTime", s.LastSavedTime);
    v.Field("LastExitTime", s.LastExitTime);
    v.Derived("LandBalance", s.LandBalance());
}
