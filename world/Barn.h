#pragma once
// A section's barn, on its own parcel: up to three workers bring it their harvest, one stock
// per crop, each capped at the barn's capacity. The player collects the whole stock standing on
// the parcel below it; at an empty barn the worker popup opens, where workers are hired and
// upgraded and the capacity raised. Levels, skins and stocks are kept in the barn's record,
// found by the barn object's name.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/CameraRig.h"
#include "core/BarnSave.h"
#include "core/CropInventory.h"
#include "core/HugeNumber.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/time/DateTime.h"
#include "engine/tween/Tween.h"
#include "world/CropData.h"
#include "world/IDetectable.h"

class BarnHUD;
class Parcel;
class PopupWorker;
class WorkerController;

class Barn : public engine::Behaviour, public IDetectable {
public:
    static constexpr int NB_WORKERS = 3;
    // The worker popup stays open this long after the player leaves.
    static constexpr float TIME_TO_CLOSE_POPUP = 0.5f;

    // ---- scene data ----
    // Where workers stand to unload: the end of their path to the barn.
    engine::Ref<engine::Transform> DockingSpot;
    // Sacks shown in proportion to the stock.
    std::vector<engine::Ref<engine::GameObject>> Bags;
    // The barn's look, squashed on every upgrade; its normal and big forms.
    engine::Ref<engine::Transform> RootMesh;
    engine::Ref<engine::GameObject> NormalBarn;
    engine::Ref<engine::GameObject> BigBarn;
    engine::Ref<engine::ParticleSystem> BarnFX;
    // The camera while the worker popup is open.
    CameraRig::CameraPreset BarnPreset;
    // Where its gauge floats.
    engine::Ref<engine::Transform> UIPoint;
    // Capacity price per level; each worker's hire price, then its upgrade prices.
    std::vector<HugeNumber> BarnPrices;
    std::vector<HugeNumber> Worker1Prices;
    std::vector<HugeNumber> Worker2Prices;
    std::vector<HugeNumber> Worker3Prices;
    // The three worker slots, in slot order.
    std::vector<engine::Ref<WorkerController>> Workers;

    // ---- run time ----
    // The barn's parcel, found above it when it wakes.
    engine::Ref<::Parcel> Parcel;
    std::shared_ptr<BarnSave> Save;
    // Its gauge, made by the interface the first time the barn is set up.
    engine::Ref<::BarnHUD> BarnHUD;
    // Set by the popup's close cross: no reopening while the player keeps touching.
    bool PopupHasBeenClosedByCross = false;
    bool canOpenPop = true;

    // Its parcel was set up as unlocked (at load: fromInit).
    void Init(bool fromInit);
    // The player's touch, every physics step it stands in the barn's touch volume.
    void Interact(engine::Ref<engine::GameObject> sender) override;
    // Units beyond the capacity are lost; a crop without a stock entry or a hired worker takes
    // nothing.
    void AddToBarn(const std::shared_ptr<CropData>& crop, int amount);
    // Hands the whole stock to the player: the units reach the inventory at once, the flying
    // pick-ups are the show; from the barn itself when no transform is given.
    void TransferToPlayer(engine::Transform* fromTransform = nullptr);

    // The stock table: one entry per crop of the workers, in worker order.
    const CropInventory& PurseDico() const { return _purseDico; }
    void SetPurseDico(CropInventory dico) { _purseDico = std::move(dico); }
    // The same cap for every crop of the barn.
    int Capacity() const { return GetCapacityAtLevel(_barnLevel); }
    int BarnLevel() const { return _barnLevel; }
    static int GetCapacityAtLevel(int level);
    static float GetWorkerSpeedCapacityAtLevel(int level, int workerIndex);
    // -1 for a slot outside 0..2; level -1 reads the hire price.
    HugeNumber GetWorkerPriceAtLevel(int workerIndexZeroBased, int levelZeroBased) const;
    HugeNumber GetBarnCapacityPriceAtLevel(int level) const;
    // The popup wrote the new level into the record.
    void UpgradeBought(int upgradeIdx);
    // A hired worker of the barn works that crop.
    bool IsWorkerOfCropTypeUnlocked(const CropData& crop) const;
    // The mean fill of the hired workers' stocks; below 0 when there is nothing to be full of.
    float GetActualFullnessRatio() const;
    // Sacks shown over sacks.
    float GetFullnessRatio() const;
    // When the last hired worker's stock will be full (local clock); none without workers.
    std::optional<engine::DateTime> GetETA() const;
    void SetBigBarn(bool bigBarn);
    void SaveSkin(const WorkerController& worker, const std::string& skinID);
    std::optional<std::string> GetSkinIDForWorker(const WorkerController& worker) const;
    // Debug: capacity and every worker to their highest level.
    void MaxOut();
    ::PopupWorker* Popup();

    bool IsInitialized() const { return _initialized; }
    bool IsEmpty() const { return _empty; }
    bool IsTransferingToPlayer() const { return _transferingToPlayer; }
    int VisibleBags() const { return _nbVisibleBags; }
    bool PopupOpenedForThisBarn() const { return _popupOpenedForThisBarn; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshUpgrades();
    void LoadStocks();
    void SaveStocks();
    void RefreshHUD();
    void RefreshBags();
    void SetBagsFullness(float fullness);
    int SlotOf(const WorkerController& worker) const;
    const std::vector<HugeNumber>* WorkerPrices(int workerIndex) const;
    void SpawnHandOverDrop(const std::shared_ptr<CropData>& crop, engine::Transform* from, bool dog);
    void EndHandOver(bool fromBarn);

    CropInventory _purseDico;
    int _barnLevel = 0;
    bool _empty = true;
    engine::Ref<::PopupWorker> _popup;
    bool _initialized = false;
    int _nbVisibleBags = 0;
    float _closeTimer = 0;
    bool _popupOpenedForThisBarn = false;
    bool _transferingToPlayer = false;
    bool _consecutiveInteraction = false;
    int _lastFrameInteracted = -1;
    bool _triggeredTransferHaptic = false;
    engine::Tween _bagsTween;
};
