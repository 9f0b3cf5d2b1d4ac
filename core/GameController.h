#pragma once
// The farm scene's central controller: the game manager over the farm's save. It builds the
// game at start-up, takes over every loaded world (economy modifiers, balance and inventory,
// player and camera), keeps the loaded world's coins and crops, the diamonds and the piggy
// bank, sells crops to merchants, counts play time, reports the run on quit and plays haptics.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "actors/CameraRig.h"
#include "core/CropInventory.h"
#include "core/FarmSave.h"
#include "core/GameManager.h"
#include "core/HugeNumber.h"
#include "core/ParcelPosition.h"
#include "core/Pool.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/time/DateTime.h"
#include "monetisation/HapticKind.h"
#include "world/CropData.h"

class FishingSpot;
class KaeporaGaebora;
class Merchand;
class MiniGame;
class MiniMapController;
class Parcel;
class PetController;
class PlayerController;
class SpriteDrop;
class SuperFarmerManager;
class World;

class GameController : public GameManager<FarmSave> {
public:
    using GameControllerEvent = std::function<void()>;
    // The gain of one sale, handed to the seller 0.6 s after the batch was taken, for its coin to
    // show: the sale paid it already.
    using SellDelegate = std::function<void(const HugeNumber& amount)>;
    using AdCompleteCallback = std::function<void(bool success)>;
    enum class RVStates { Default = 0, SoftRVPush = 1, HardRVPush = 2, ALotMoreIV = 3 };
    // Crop levels to price with, instead of the world controller's.
    using CropLevels = CropLevelMap;

    static GameController* Instance() { return _instance; }

    static inline double GainsMultiplier = 1;
    static inline double ParcelCostMultiplier = 1;
    static inline float BonusDropMultiplier = 1;
    static inline bool MiniGamesEnabled = true;

    // ---- scene data and tuning read across the game ----
    engine::Ref<engine::Camera> GameCamera;
    engine::Ref<PlayerController> Player;
    engine::Ref<MiniMapController> Minimap;
    engine::Ref<engine::GameObject> Diorama;       // the VIP diorama
    engine::Ref<engine::GameObject> GachaDiorama;  // the skin-reveal diorama
    std::vector<int> SuperFarmerDurations{30, 90, 180, 300};
    std::shared_ptr<::SuperFarmerManager> SuperFarmerManager;
    engine::TemplateRef SrpiteDropPrefab;
    std::unique_ptr<Pool<engine::Ref<SpriteDrop>>> SpriteDropsPool;
    std::unique_ptr<Pool<engine::Ref<engine::GameObject>>> GainPool;
    int MaxAuthorizedLevel = 2147483647;
    bool ShowButtonInTuto = false;
    std::vector<std::shared_ptr<engine::Material>> Mats;
    engine::Color ClearColorAboveWater;
    float FoamLineAboveWater = 0;
    float DeapthEndAboveWater = 0;
    bool isInitialized = false;
    bool TweenCameraWhenLoaded = false;
    bool IsInMiniGame = false;

    int MiniGameCooldownSec = 5;
    engine::Vector3 SeedBoundingBox{1.2f, 2, 1.2f};
    engine::Vector3 WaterBoundingBox{0.8f, 1.5f, 1.5f};
    engine::Vector3 HarvestBoundingBox{0.5f, 1.5f, 0.5f};
    int MinFruitNumberToHarvest = 4;
    engine::TemplateRef AnimalBoundsPrefab;
    bool Use3DDrops = false;
    bool RandomRotEachStateOfPlant = true;
    int IVHCGainAmount = 0;
    int RVHCGainAmount = 0;
    int UnlockHCGainAmount = 0;
    std::vector<engine::TemplateRef> RareDrops;
    std::vector<engine::TemplateRef> SuperFarmerDrops;
    int WorkersNbUpgrades = 20;
    int BarnNbUpgrades = 100;
    int BarnMinCapacity = 100;
    int BarnMaxCapacity = 10000;
    // The barn add-on raises every capacity by this much.
    float BigBarnMultiplier = 1.5f;
    float WorkerSpeedMin = 1;
    float WorkerSpeedMax = 1.5f;
    float WorkerFillSpeedMin = 20;
    float WorkerFillSpeedMax = 50;
    float RareDropIntervalMinutes = 1;
    bool UseAdOnThirdWorker = false;
    int AdGatesFrequency = 4;
    int BikeRentalPrice = 20;
    bool UseBikeIAP = false;
    bool UseGoldInteractions = true;
    int FieldGoldInteractionThreshold = 0;
    int SecondsBetweenTreeGoldAction = 60;
    engine::DateTime LastTreeGolded;  // local
    bool HideWorkers = false;
    bool HideMarchands = false;
    int HoursBetweenFreeChestClaims = 4;
    int FreeHCValue = 0;
    float FishingCooldownFrequency = 1;
    float AnimalSpawnCooldownFrequency = 1;
    float UnicornMultiplier = 1;
    float DropBonusMultiplier = 1;
    float GoldenToolMultiplier = 1;

    // Money, diamonds and the piggy bank.
    int SkinStartPrice = 0;
    float SkinPriceMultiplier = 0;
    float SkinMaxPrice = 0;
    int FirstThreshold = 0;
    int SecondThreshold = 0;
    float PiggyBankEvolutionMultiplier = 1;
    int PiggyBankShowPopUpCooldownSecs = 600;
    int UnlockSkinTutoCooldownSecs = 3000;
    int CompensationPlayTimeNeeded = 3599;
    int CompensationHCPerMinute = 2;

    // The pets' coin bonuses on sales.
    float CatCoinMultiplier = 1.25f;
    float NianShouCoinMultiplier = 1.15f;
    // ... and on what barns hand over.
    float DogBarnMultiplier = 1.3f;
    float NianShouBarnMultiplier = 1.2f;

    // The normal follow view of the camera rig.
    CameraRig::CameraPreset GamePreset;

    // ---- rain, passing animals, fishing schools and drops (scene data and tuning) ----
    engine::Ref<engine::ParticleSystem> RainPS;
    engine::TemplateRef PigPrefab;
    engine::TemplateRef UnicornPrefab;
    float PigGainMinutesMin = 0.2f;
    float PigGainMinutesMax = 0.5f;
    float UnicornGainMinutesMin = 1;
    float UnicornGainMinutesMax = 2;
    float UnicornProbability = 0.15f;
    float MinPigSpawnInterval = 30;
    float MaxPigSpawnInterval = 90;
    int FishingCooldown = 60;
    int SecondsBetweenChangingSpots = 20;
    // The camera's view of the rain, and behind the farmer at a fishing spot.
    CameraRig::CameraPreset RainAnglePreset;
    CameraRig::CameraPreset FishingPreset;
    engine::TemplateRef HCDrop;
    float SecondsBetweenRecapPopup = 1800;
    // The sun, and the water's look under water (the fishing game).
    engine::Ref<engine::Light> MainLight;
    engine::Color ClearColorUnderWater;
    float FoamLineUnderWater = 0;
    float DeapthEndUnderWater = 0;
    // Every human skin id the game ships besides the two base skins.
    std::vector<std::string> HumanSkinsNames;

    // The loaded world's crops, in the order they were added.
    CropInventory Inventory;

    GameController();
    ~GameController() override;

    // ---- the frame's operations ----
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnPopUpRatingOpen() override;
    void OnPopUpRatingClose() override;
    void OnPopUpNotifsOpen() override;
    void OnPopUpNotifsClosed() override;
    // Converts the first version's file when only it exists, then reads the save.
    void LoadSave() override;
    // Sleeping sections catch up and the world record is stamped before the file is written.
    void SaveGame() override;
    // A credit of coins or crops asks for a save: it reaches the file within
    // SaveCoalesceSeconds of real time, one save for all the credits made meanwhile.
    void SaveSoon() { _saveWanted = true; }
    bool IsSaveWanted() const { return _saveWanted; }
    static constexpr double SaveCoalesceSeconds = 3;
    void OnInitialized() override;

    // The player exists and is free, no mini-game runs and the map is closed.
    static bool IsInNormalGameplay();
    // The tutorial is not running.
    static bool ShouldMonetize();
    bool ShouldAskForNotification() const { return false; }

    // ---- world hand-over ----
    void OnWorldLoaded(World* world);
    void SetEconomyGainModifierValues(std::vector<int> gains, std::vector<int> costs);
    // Pieces split at ",", ";" and " "; false (tables kept) when a piece is not a whole number.
    bool SetEconomyGainModifierValues(std::string_view gains, std::string_view costs);
    const std::optional<std::vector<int>>& EconomyGainModifierValues() const { return _economyGainModifierValues; }
    const std::optional<std::vector<int>>& EconomyCostModifierValues() const { return _economyCostModifierValues; }
    // The sound and music switches of the save, applied to the sound manager.
    void CheckSettingsValue();
    // Plays a feedback while the controller, its save and the haptics switch are there.
    static void TriggerHaptics(HapticKind kind);
    void TestOnPause(bool pause) { OnApplicationPause(pause); }
    void Restart();
    void ResetSuperFarmer();
    void TryShowRating() { TryShowingRating(true); }
    // 60 degrees, widened for screens taller than 16:9.
    static float ComputeFOV(int screenWidth, int screenHeight);

    // ---- money, diamonds, piggy bank ----
    const HugeNumber& CurrencyAmount() const { return _currencyAmount; }
    void AddMoney(const HugeNumber& amount);
    // Spends what it can; answers what was spent.
    HugeNumber SpendMoney(const HugeNumber& amount);
    void SetCurrency(int amount, std::uint64_t exponent);
    void SetCurrency(const HugeNumber& amount, std::uint64_t exponent);
    void AddHC(int amount);
    bool TryToRemoveHC(int amount);
    int GetSkinPrice(int skinUnlockedNb) const;
    // source ÷ modulus rounded half to even, times modulus, floored.
    static int Round(double source, int modulus);
    void TrackHCTiersEvents() {}
    bool TryShowUnlockSkinTuto();

    int PiggyBankFirstThreshold() const { return FirstThreshold; }
    int PiggyBankSecondThreshold() const;
    int GetPiggyBankRemainingHC() const;
    bool PiggyBankIsFull() const { return GetPiggyBankRemainingHC() <= 0; }
    bool PiggyBankIsReady() const;
    float PiggyBankRatio() const;
    void AddToPiggyBank(int amount);
    void RemoveToPiggyBank(int amount);
    bool TryShowPiggyBankPopUp();
    void CompensateHCForOldPlayers();

    bool IsFreeChestClaimable() const;
    void UnlockParcel(const ParcelPosition& index);
    void RefreshParcelCount();

    // ---- inventory ----
    void AddToInventory(const std::shared_ptr<CropData>& type, int amount, bool hideZEroItems);
    void UpdateCropsSave();
    void RefreshInventoryAndBalance();
    static std::shared_ptr<CropData> GetCropDataByName(std::string_view name);
    int GetInventoryTotalCount() const;
    HugeNumber GetInventoryValue() const;
    // The crops of the current world's merchants (repeats kept), by asset name.
    static std::vector<std::string> AllCrops();
    void GetCrop(const std::string& crop, int amount);
    // A crop definition's asset name: its resource's file name.
    static std::string AssetName(const CropData& crop) { return crop.cropName + "Data"; }

    // ---- selling and prices ----
    // Sells one batch of the first crop held that the merchant buys and pays it at once.
    HugeNumber Sell(Merchand* merchand, SellDelegate callback, engine::Transform* fromTransform,
                    float speedMultiplier = 1);
    // The batch a sale takes out of a stack of `count` at that speed.
    static int SellBatchSize(int count, float speedMultiplier);
    static HugeNumber GetCropPriceAtLevel(const std::shared_ptr<CropData>& crop, int levelZeroBased, const World* world);
    static HugeNumber GetCropPrice(const std::shared_ptr<CropData>& crop, const CropLevels* cropLevels = nullptr,
                                   const World* world = nullptr);
    static HugeNumber GetCropPriceWithInflation(const std::shared_ptr<CropData>& crop,
                                                const CropLevels* cropLevels = nullptr, const World* world = nullptr);
    // 0.4 on a crop cell, else 1.
    static float GetSpeedMultiplierForDetectableType(const engine::Object* detectable);

    // ---- pets and rentals ----
    // The pets come with the actors: until then a slot stays empty.
    void SetPet1(const std::string& id, bool force) {}
    void SetPet2(const std::string& id, bool force) {}
    void SetPet3(const std::string& id, bool force) {}
    void SetFlyingPet(const std::string& id) {}
    // The pet of that id following the farmer; none until the pets come.
    PetController* TryGetPet(std::string_view id) const { return nullptr; }
    // A rental seen running ran out.
    void OnAnimalTrialEnded(const std::string& id) {}
    void OnBikeTrialEnded();
    void OnBarnTrialEnded();

    // ---- the parcels offered and the owl ----
    // The owl's template.
    engine::TemplateRef OwlPrefab;
    // The camera's view while the farmer is out on the final bridge.
    CameraRig::CameraPreset FinalSectionPreset;
    // The locked parcels that can be bought now; the cheapest one's map point blinks.
    void SubscribeParcelToUnlockableParcels(Parcel& parcel);
    void UnsubscribeParcelToUnlockableParcels(Parcel& parcel);
    // At every world hand-over: the list and the cheapest parcel belong to the world that goes.
    void ClearUnlocakbleParcelList();
    void RefreshCheapestParcel();
    // The cheapest parcel still on offer, or none.
    Parcel* CheapestParce() const;
    const std::vector<engine::Ref<Parcel>>& UnlockableParcels() const { return _unlockableParcels; }
    // The player pays into a parcel far dearer than the cheapest, far away: the owl may come.
    void PlayerIsBuyingWrongParcel(Parcel& current, Parcel& cheapest);
    // Answers whether the owl comes (a summon can be refused).
    bool SummonKaeporaGaebora(const std::string& message, Parcel* toParcel, std::function<void()> callbackOnLand);
    void RevokeKaeporaGaebora(bool instant);
    KaeporaGaebora* CurrentOwl() const { return _currentOwl.Get(); }
    static float GetManahattanDistance(const Parcel& a, const Parcel& b);
    // Nothing but the ground and the map stands there.
    static bool IsOwlLandingSpot(const engine::Vector3& point);
    // Where the owl lands for a parcel and a player standing at `player`.
    static engine::Vector3 ComputeOwlLandingPos(const Parcel& parcel, const engine::Vector3& player);
    static engine::Vector3 ComputeOwlSpawnPos(const engine::Vector3& landing, const engine::Vector3& player);

    // ---- pick-ups in flight ----
    // The tween target of every pick-up still on its way to the counters: a world change
    // settles them first, so they go to the world they came from.
    static const void* PickUpsInFlight() {
        static const char tag = 0;
        return &tag;
    }
    // Pays out every pick-up in flight now, and those their payment sets off.
    static void SettlePickUpsInFlight();

    // ---- the recap (with its feature) ----
    // The watch-to-earn offer over a caught bonus animal; until it comes, the offer is declined.
    void ShowAdUX(bool coinVersion, const std::string& text, const std::string& placement, AdCompleteCallback callback,
                  const std::string& interstitialPlacement) {
        if (callback) callback(false);
    }
    void TryShowRecapPopUp() {}
    void RefreshAdptativeMonetizationValue() {}
    void RefreshAdptativeMonetizationIntensity() {}

    // ---- rain, passing animals and fishing schools ----
    // Run when the farmer leaves a field, a worked field moves on, or a merchant's bubble hides:
    // rain when nothing else holds the screen, else perhaps a passing animal.
    void CheckAdEvents();
    void StartRain();
    void StopRain();
    // Ripens the player's section in 3 groups 0.15 s apart (allTogether) or 10 groups 0.5 s apart.
    void GrowSection(bool allTogether);
    void CleanSection();
    // A pig, or a unicorn when rare, on free ground near the player with a coin bonus of some
    // minutes of the world's production; false when ten tries find no ground.
    bool SpawnSpecialAnimal(bool rare);
    void UpdateNextPigSpawn();
    const engine::DateTime& NextPigSpawn() const { return _nextPigSpawn; }
    // The usable fishing spot nearest the player, none without one.
    FishingSpot* FindClosestFishingSpot() const;
    void SpawnNextFishingSpawn();
    void CleanLastFishingSpot() { _lastFishingSpot = {}; }
    FishingSpot* LastFishingSpot() const { return _lastFishingSpot.Get(); }

    // ---- bouncing drops, diamond drops and collect-all ----
    // Bounces the drop out of origin; onComplete runs when it lands (never when it dies first).
    void SpawnDrop(engine::Transform* drop, std::function<void()> OnComplete, const engine::Vector3& origin);
    // Throws `amount` diamonds around the player, each worth dropValue. They are credited as they
    // are thrown; the drops only show them arriving.
    void SpawnHCDrop(int amount, const engine::Vector3& startPos, bool toPiggyBank, int dropValue = 1);
    // A pack as drops of 25, 50 or 100 around the player; one more drop carries the remainder.
    void GiveHCPack(int amount);
    void TestSpawnDiamond(int amount, bool toPiggyBank);
    bool AreBarnsCollectible() const;
    // Every non-empty barn hands its stock over, one a second; answers the seconds it takes.
    float CollectAllBarns(engine::Transform* tranformFrom);
    bool AreAnimalsReady() const;
    // Every ready animal drops its loot at full amount, 0.2 s apart.
    void CollectAllAnimals(engine::Transform* tranformFrom);
    bool AreTreesReady() const;
    // Every tree drops all its fruit, credited at once and shown as up to 20 drops a crop, 0.05 s
    // apart; answers the seconds the show takes.
    float CollectAllTrees(engine::Transform* fromTransform);

    // ---- mini-games: the hand-over, the camera presets and the view toggles ----
    // The milking and the tree-shaking games' views of the follow camera.
    CameraRig::CameraPreset MiniGameCowPreset;
    CameraRig::CameraPreset MiniGameTreePreset;
    MiniGame* CurrentMinigame() const { return _currentMinigame.Get(); }
    // A game starts: it is the running one, and the farmer gets off the bike.
    void OnMiniGameStarted(MiniGame* minigame);
    // A game ended: the animals' cool-down starts, the camera goes back to the farmer.
    void OnMiniGameEnded();
    // Ends the running game as closed; nothing without one.
    void CloseMiniGame();
    // The farmer's look, stick and bike come back after a game that hid them.
    void VisualResetPlayerAfterMinigame();
    void ResetBike();
    // The pets follow the farmer (the pets come with the actors; the switch is kept).
    bool SeePets() const;
    void SetSeePets(bool see);
    // Reads false whatever was written.
    static bool CreaMode() { return false; }
    static void SetCreaMode(bool on) { _creaMode = on; }
    void HideUI(bool hide);
    void ToggleSigns(bool on);
    void SetHatVisible(bool visible);
    void SetSimpleCharacter(const std::string& color);

private:
    void StopRainFree();
    void UpdateFishingSpots();
    void RegisterEventCommands();
    void ApplyEconomyModifiers(World* world);
    // The first arrival in a world: the owl greets the player (with the owl).
    void StartFirstArrival();
    // Names each collaborator of the scene that is missing, once at start-up.
    void CheckScene();
    void OnMoneyChange(const HugeNumber& newAmount);
    void OnHCChange();
    void MakePools();
    void ApplyAboveWaterLook();
    void SetFieldOfView();
    void RegisterCommands();
    void ReportDesignEvent(const std::string& eventName, float value);
    void AccumulatePlayTime(float seconds);

    static inline GameController* _instance = nullptr;
    engine::Ref<MiniGame> _currentMinigame;
    static inline bool _creaMode = false;
    void RegisterMiniGameCommands();
    std::optional<std::vector<int>> _economyGainModifierValues;
    std::optional<std::vector<int>> _economyCostModifierValues;
    HugeNumber _currencyAmount;
    std::vector<std::shared_ptr<CropData>> _Crops;
    bool _saveWanted = false;
    double _lastSaveRealtime = -SaveCoalesceSeconds;  // the first credit saves at once
    // Play time adds up in double precision; the record keeps a float.
    double _playTime = 0;
    float _playTimeWritten = 0;
    std::weak_ptr<FarmSave> _playTimeRecord;
    std::vector<engine::Ref<Parcel>> _unlockableParcels;
    engine::Ref<Parcel> _cheapestParcel;
    engine::Ref<KaeporaGaebora> _currentOwl;
    engine::DateTime _nextInvocationTime = engine::DateTime::MinValue();

    // Rain, passing animals and fishing schools.
    engine::DateTime _nextPigSpawn = engine::DateTime::Now();
    float _lastFishingSpotChangeTime = 0;
    // A weak handle: the spot dies with its world.
    engine::Ref<FishingSpot> _lastFishingSpot;
};
