#pragma once
// A section's barn: the stock its workers bring, one per crop and each capped at its capacity,
// and the prices the economy modifiers scale. Hiring and upgrading, the hand-over to the
// player, the sacks, the look and the saving of stocks come with the barns.
#include <memory>
#include <vector>

#include "core/CropInventory.h"
#include "core/HugeNumber.h"
#include "engine/scene/Component.h"
#include "world/CropData.h"

class BarnHUD;
class WorkerController;

class Barn : public engine::Behaviour {
public:
    static constexpr int NB_WORKERS = 3;

    // The three worker slots, in slot order.
    std::vector<engine::Ref<WorkerController>> Workers;
    // Capacity price per level; each worker's hire price, then its upgrade prices.
    std::vector<HugeNumber> BarnPrices;
    std::vector<HugeNumber> Worker1Prices;
    std::vector<HugeNumber> Worker2Prices;
    std::vector<HugeNumber> Worker3Prices;
    // Where its gauge floats.
    engine::Ref<engine::Transform> UIPoint;
    // Its gauge, made by the interface the first time the barn is set up.
    engine::Ref<::BarnHUD> BarnHUD;

    // Its parcel was set up as unlocked (at load: fromInit): its gauge shows its stock.
    void Init(bool fromInit);
    // The stock table: one entry per crop of the workers, in worker order.
    const CropInventory& PurseDico() const { return _purseDico; }
    void SetPurseDico(CropInventory dico) { _purseDico = std::move(dico); }
    // The same cap for every crop of the barn.
    int Capacity() const { return GetCapacityAtLevel(_barnLevel); }
    // Between the game controller's least and greatest capacity, by level.
    static int GetCapacityAtLevel(int level);
    // A worker of the barn works that crop.
    bool IsWorkerOfCropTypeUnlocked(const CropData& crop) const;
    // Units beyond the capacity are lost; a crop without a stock entry takes nothing.
    void AddToBarn(const std::shared_ptr<CropData>& crop, int amount);
    // The mean fill of the workers' stocks; below 0 when there is nothing to be full of.
    float GetActualFullnessRatio() const;
    // The big or the normal look; the looks come with the barns.
    void SetBigBarn(bool bigBarn) {}

private:
    CropInventory _purseDico;
    int _barnLevel = 0;
};
