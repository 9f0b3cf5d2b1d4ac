#pragma once
// What the farm world asks of the subsystems around it: the game controller (money, the
// inventory, prices, saving), the interface, sounds, analytics, the player, the tutorial and
// the path finding. Each subsystem sets its hooks when it wakes; an unset hook answers as if
// that subsystem were absent (nothing happens, nothing is paid, none is found).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <map>
#include <vector>

#include "core/HugeNumber.h"
#include "core/ParcelPosition.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"
#include "monetisation/HapticKind.h"

class CropData;
class FarmSave;
class Field;
class Parcel;
class SpriteDrop;
class World;
class WorldSave;

// Crop levels of a world, by crop definition.
using CropLevelMap = std::map<const CropData*, int>;

struct WorldHooks {
    // ---- game controller ----
    // The game's save record; unset: the game manager's.
    static inline std::function<std::shared_ptr<FarmSave>()> GameSave;
    // Unset: whether the game manager has loaded the save.
    static inline std::function<bool()> IsGameInitialized;
    // Unset: the game manager saves.
    static inline std::function<void()> SaveGame;
    static inline std::function<void(World& world)> OnWorldLoaded;
    // Takes at most `amount` from the loaded world's balance; answers what it took.
    static inline std::function<HugeNumber(const HugeNumber& amount)> SpendMoney;
    // Unset: the loaded world's record's balance.
    static inline std::function<HugeNumber()> Balance;
    // Records a bought parcel in the world's record and saves.
    static inline std::function<void(const ParcelPosition& index)> UnlockParcel;
    static inline std::function<void(const std::shared_ptr<CropData>& crop, int value, bool showFly)> AddToInventory;
    static inline std::function<void()> UpdateCropsSave;
    static inline std::function<void(const HugeNumber& value)> AddMoney;
    static inline std::function<void()> RefreshParcelCount;
    // Price of one unit at the given levels in the given world (none: the loaded one's).
    static inline std::function<HugeNumber(const std::shared_ptr<CropData>& crop, const CropLevelMap* levels,
                                           const World* world)>
        GetCropPrice;
    static inline std::function<HugeNumber(const std::shared_ptr<CropData>& crop)> GetCropPriceWithInflation;
    // Unset: no cap.
    static inline std::function<int()> MaxAuthorizedLevel;
    static inline std::function<void(Parcel& parcel)> SubscribeParcelToUnlockableParcels;
    static inline std::function<void(Parcel& parcel)> UnsubscribeParcelToUnlockableParcels;
    static inline std::function<Parcel*()> CheapestParcel;
    static inline std::function<void(Parcel& parcel, Parcel& cheapest)> PlayerIsBuyingWrongParcel;
    static inline std::function<void()> RevokeKaeporaGaebora;
    static inline std::function<void(int amount, const engine::Vector3& from)> SpawnHCDrop;
    static inline std::function<void(HapticKind kind)> TriggerHaptics;
    static inline std::function<void()> CheckAdEvents;
    static inline std::function<bool()> ShouldMonetize;
    static inline std::function<bool()> IsInMiniGame;
    static inline std::function<bool()> IsSuperFarmerMode;
    // The pooled flat pick-ups; unset: 3-D pick-ups are used.
    static inline std::function<SpriteDrop*()> GrabSpriteDrop;
    static inline std::function<void(SpriteDrop* drop)> DropSpriteDrop;
    // Tuning values the game controller holds.
    static inline bool RandomRotEachStateOfPlant = false;
    static inline bool Use3DDrops = true;
    static inline float DropBonusMultiplier = 1;
    static inline float GoldenToolMultiplier = 1;
    static inline float RareDropIntervalMinutes = 5;
    static inline std::vector<engine::TemplateRef> RareDrops;
    static inline std::vector<engine::TemplateRef> SuperFarmerDrops;
    static inline double ParcelCostMultiplier = 1;
    static inline int UnlockHCGainAmount = 1;
    static inline engine::TemplateRef AnimalBoundsPrefab;

    // ---- interface ----
    static inline std::function<void(const std::shared_ptr<CropData>& crop, const engine::Vector3& from, float duration)>
        FlyCrop;  // plays "ItemDropPlop" on arrival
    static inline std::function<void(const engine::Vector3& from, float scale, float duration)> FlyCoin;
    static inline std::function<void(const engine::Vector3& from, float scale, float duration)> FlyParcel;
    static inline std::function<void(const std::shared_ptr<CropData>& crop, const engine::Vector3& at)>
        SpawnProduceLevelText;
    static inline std::function<void()> ReorderInventory;
    static inline std::function<void()> RefreshGains;
    // A field's floating sign; none when the interface shows none.
    static inline std::function<engine::Ref<engine::Behaviour>(Field& field)> ShowSign;
    static inline std::function<void(engine::Ref<engine::Behaviour> sign)> HideSign;
    static inline std::function<void()> ClearFieldsSigns;
    static inline std::function<void()> CloseWorkerPopup;
    static inline std::function<void()> HideTools;
    static inline std::function<void()> ClearMap;
    static inline std::function<bool()> IsTutorialRunning;
    static inline std::function<Parcel*()> TutoTargetParcel;
    static inline std::function<void()> ChoseNextTarget;

    // ---- sounds ----
    // A new instance, at most once per `minInterval` seconds for that name.
    static inline std::function<void(const std::string& name, float volume, float pitch, float minInterval)> PlayOnce;
    static inline std::function<void(const std::string& name, float volume, float pitch)> PlaySound;
    static inline std::function<void(float pitch)> Tick;

    // ---- analytics and the store channel ----
    static inline std::function<void(const std::string& name, float value)> TrackDesignEvent;
    static inline std::function<void(const std::string& sectionName)> TrySendUnlockIsland;
    static inline std::function<bool()> IsCommonChannel;

    // ---- player ----
    // Where the player's visual root is; none without a player.
    static inline std::function<std::optional<engine::Vector3>()> PlayerPosition;
    static inline std::function<Field*()> PlayerCurrentField;
    static inline std::function<void()> FreezePlayer;
    static inline std::function<void()> SaveBikeState;

    // ---- path finding ----
    // A parcel joined its section's graph (its node index is set): link it with its neighbours.
    static inline std::function<void(Parcel& parcel)> ConnectNeighboringParcel;

    // Helpers over the hooks.
    static std::shared_ptr<FarmSave> CurrentGameSave();
    // The loaded world's record, none without a save.
    static std::shared_ptr<WorldSave> CurrentWorldSave();
    static void Save();
    static bool GameInitialized();
    static bool TutorialRunning() { return IsTutorialRunning && IsTutorialRunning(); }
    static void Haptic(HapticKind kind) {
        if (TriggerHaptics) TriggerHaptics(kind);
    }
    static void Event(const std::string& name, float value) {
        if (TrackDesignEvent) TrackDesignEvent(name, value);
    }
    static void Sound(const std::string& name, float volume = 1, float pitch = 1) {
        if (PlaySound) PlaySound(name, volume, pitch);
    }

    // Every hook unset and every tuning value back to its default (tests).
    static void Reset();
};
