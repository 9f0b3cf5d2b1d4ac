#pragma once
// What the game controller asks of the world, the actors and the interface. Those parts derive
// these interfaces; the singletons among them publish themselves in GameControllerHooks when
// they wake, and the controller's scene-data fields (Player, Minimap) point at the others.
// Every call site tolerates a missing collaborator, so the controller starts in any scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/HugeNumber.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Ease.h"
#include "world/CropData.h"

namespace engine {
class Transform;
}
class SuperFarmerManager;

// A merchant (Merchand): the crops it buys and its sign.
class IMerchand {
public:
    virtual ~IMerchand() = default;
    // The crops it buys, in order.
    virtual const std::vector<std::shared_ptr<CropData>>& Crops() const = 0;
    virtual bool CanSellToThisMerchand() = 0;
    virtual void SetSignIsVisible(bool visible) = 0;
    // The running total of a sale by touch, shown when the contact ends.
    virtual void AddSoldAmount(const HugeNumber& amount) = 0;
    virtual void FlushSoldAmount() = 0;
};

// A parcel of the world grid.
class IParcel {
public:
    virtual ~IParcel() = default;
    virtual HugeNumber& UnlockPrice() = 0;
    // The merchant standing on it, or none.
    virtual IMerchand* Merchant() = 0;
    // Wooden ground under the farmer's feet.
    virtual bool IsBridge() const = 0;
    virtual bool IsDock() const = 0;
    virtual bool IsPier() const = 0;
    virtual bool HasFisherman() const = 0;
};

// The prices of a section's barn.
class IBarn {
public:
    virtual ~IBarn() = default;
    virtual std::vector<HugeNumber>& BarnPrices() = 0;
    virtual std::vector<HugeNumber>& Worker1Prices() = 0;
    virtual std::vector<HugeNumber>& Worker2Prices() = 0;
    virtual std::vector<HugeNumber>& Worker3Prices() = 0;
};

class IWorldSection {
public:
    virtual ~IWorldSection() = default;
    virtual bool IsAwake() const = 0;
    // A sleeping section's barns catch up on the time it slept.
    virtual void FastForwardAwayTime() = 0;
    // Every parcel in the section's object tree, inactive ones included.
    virtual std::vector<IParcel*> Parcels() = 0;
    // None when the section has no barn.
    virtual IBarn* SectionBarn() = 0;
};

// A loaded world.
class IWorld {
public:
    virtual ~IWorld() = default;
    virtual engine::Vector3 PlayerStartPos() const = 0;
    virtual std::vector<IWorldSection*> Sections() = 0;
    virtual std::vector<IWorldSection*> SectionsInGameplayOrder() = 0;
    // The final section's bridge parcels (SectionFinal.LockedParcels), from the shore outward.
    virtual std::vector<IParcel*> FinalLockedParcels() = 0;
    virtual std::vector<IMerchand*> Merchants() = 0;
    // The world's tuning of a crop; none when it has none and `create` is not set.
    virtual CropDataValues* GetCropDataValue(const std::shared_ptr<CropData>& crop, bool create) = 0;
    // -1 (with a warning) for a crop the world does not tune.
    virtual int GetCropDropValue(const std::shared_ptr<CropData>& crop) = 0;
    virtual float GetCropLevelExtraValue(const std::shared_ptr<CropData>& crop) = 0;
};

class IWorldController {
public:
    virtual ~IWorldController() = default;
    // Builds world `index`; calls GameController::OnWorldLoaded with it before returning.
    virtual void LoadWorld(int index) = 0;
    virtual bool WorldIsInitialized() const = 0;
    virtual IWorld* LoadedWorld() = 0;
    virtual void ToggleBigBarns(bool big) = 0;
    virtual int GetCropLevel(const std::shared_ptr<CropData>& crop) = 0;
    virtual int EconomyInflation() const = 0;
    // The parcel under a world position, or none.
    virtual IParcel* GetParcelAt(const engine::Vector3& position) = 0;
};

class IPlayerController {
public:
    virtual ~IPlayerController() = default;
    virtual void Init() = 0;
    virtual bool IsFreeze() const = 0;
    virtual void FreezePlayer(bool instant) = 0;
    virtual void UnFreeze() = 0;
    virtual void ShowMapDot() = 0;
    virtual bool GetBikePreviousState() const = 0;
    virtual void SetBikeState(bool onBike) = 0;
};

class IMiniMapController {
public:
    virtual ~IMiniMapController() = default;
    virtual void Init() = 0;
    virtual bool IsActive() const = 0;
};

class ITutoManager {
public:
    virtual ~ITutoManager() = default;
    virtual void Init() = 0;
    virtual bool IsInTutorial() const = 0;
    // The hand's endless idle gesture.
    virtual void ShowTutoHandInfinity() = 0;
    virtual void RefreshBtns() = 0;
};

class ICameraRig {
public:
    virtual ~ICameraRig() = default;
    virtual void Init(engine::Transform* target) = 0;
    virtual void SetCameraDistance(float distance, float duration, engine::Ease ease, bool realTime) = 0;
};

// The interface controller (UIController) as the game controller pushes to it.
class IUIController {
public:
    virtual ~IUIController() = default;
    virtual void RefreshCoin(const HugeNumber& newAmount) = 0;
    virtual void RefreshHC() = 0;
    virtual void RefreshParcel(int newAmount) = 0;
    virtual void RefreshInventory(const std::shared_ptr<CropData>& crop, int amount) = 0;
    virtual void ReorderInventory() = 0;
    virtual void RemoveCell(const std::shared_ptr<CropData>& crop, bool reorder) = 0;
    virtual void ClearInventory() = 0;
    virtual void CloseInventoryGains() = 0;
    // The crop's icon flies between its strip cell and a world point.
    virtual void FlyCrop(const std::shared_ptr<CropData>& crop, const engine::Vector3& startPosWorld, float duration,
                         float delay, bool toInventory, bool tweenScale, std::function<void()> onComplete) = 0;
    virtual void RefreshPiggyBankButton(bool bounce) = 0;
    virtual void ShowUnlockSkinTuto() = 0;
    virtual void OnTutoEnded() = 0;
    virtual void OnInitialized() = 0;
    virtual bool IsShowingPopup() const = 0;
    // The root of the HUD buttons (ButtonRoot).
    virtual void SetButtonRootActive(bool active) = 0;
    // The template and parent of the merchants' popping gain labels.
    virtual engine::TemplateRef MarchandGainPrefab() const = 0;
    virtual engine::Transform* SpritesRoot() const = 0;
    // The piggy-bank popup and the shop.
    virtual bool IsPiggyBankPopUpOpened() const = 0;
    virtual void ShowPiggyBankPopUp() = 0;
    virtual bool IsShopOpened() const = 0;
};

// Marks the crop cells among touchable objects.
class IFieldCell {
public:
    virtual ~IFieldCell() = default;
};

// The controller's features that live with the pets, the owl, rain, collect-all, the camera
// presets, the adaptive ad tuning and the super farmer. Each does nothing until built.
class IGameControllerFeatures {
public:
    virtual ~IGameControllerFeatures() = default;
    virtual std::shared_ptr<SuperFarmerManager> CreateSuperFarmerManager(const std::vector<int>& durations) {
        return nullptr;
    }
    virtual void RevokeKaeporaGaebora(bool instant) {}
    // Empties the purchasable parcels and recomputes the cheapest.
    virtual void ResetPurchasableParcels() {}
    virtual void StartFirstArrival() {}
    virtual void TryShowRecapPopUp() {}
    // The camera rig takes GamePreset with its durations times `durationMultiplier`, in real time.
    virtual void ApplyGamePreset(float durationMultiplier, engine::Ease ease) {}
    // Running "Cat" and "Dog" rentals into pet slots 1 and 2, forced.
    virtual void EquipRentedPets() {}
    // The saved pets into their slots, not forced.
    virtual void EquipSavedPets() {}
    virtual void RefreshAdaptiveAdTuning() {}
    virtual void UpdateNextPigSpawn() {}
    virtual void CheckFishingSpots() {}
};

struct GameControllerHooks {
    static inline engine::Ref<IWorldController> World;
    static inline engine::Ref<IUIController> UI;
    static inline engine::Ref<ITutoManager> Tutorial;
    static inline engine::Ref<ICameraRig> CameraRig;
    static inline std::shared_ptr<IGameControllerFeatures> Features;
    // The worn skin's coin multiplier (SkinManager.SkinCoinMultiplier); 1 without skins.
    static inline std::function<float()> SkinCoinMultiplier;

    static void Reset() {
        World.Reset();
        UI.Reset();
        Tutorial.Reset();
        CameraRig.Reset();
        Features.reset();
        SkinCoinMultiplier = nullptr;
    }
};
