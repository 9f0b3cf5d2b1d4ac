#pragma once
// A barn's record, by the barn object's name: per worker slot its level, skin and how its next
// upgrade is paid, the stock, and the barn's capacity level.
#include <array>
#include <optional>
#include <string>

class BarnSave {
public:
    static constexpr int WorkerSlots = 3;

    std::optional<std::string> ID;
    std::array<int, WorkerSlots> WorkersUpgradesIndexes{-1, -1, -1};  // -1: not hired
    std::array<int, WorkerSlots> Crops{0, 0, 0};                      // in the barn's stock order
    std::array<std::string, WorkerSlots> SkinIDs{"BaseWorker", "BaseWorker", "BaseWorker"};
    int BarnUpgrade = 0;
    std::array<bool, WorkerSlots> UpgradeIsAd{false, false, false};

    // An empty record, as the save reader makes it.
    BarnSave() = default;
    // A new barn's record: the third slot's upgrade is a video while the game asks for it.
    explicit BarnSave(std::string id);
};

template <class V>
void Describe(V& v, BarnSave& s) {
    v.Field("ID", s.ID);
    v.Field("WorkersUpgradesIndexes", s.WorkersUpgradesIndexes);
    v.Field("Crops", s.Crops);
    v.Field("SkinIDs", s.SkinIDs);
    v.Field("BarnUpgrade", s.BarnUpgrade);
    v.Field("UpgradeIsAd", s.UpgradeIsAd);
}
