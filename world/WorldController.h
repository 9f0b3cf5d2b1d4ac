#pragma once
// The scene's manager of the loaded world: the travel list, building a world from its
// template, restoring the parcels bought, travelling, waking the sections near the player and
// letting sleeping ones catch up, and the queries the farm asks (grid, sections, crop levels,
// gains, fullness).
#include <string>
#include <vector>

#include "core/HugeNumber.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/time/DateTime.h"
#include "core/SubscriberEvent.h"
#include "world/CropData.h"
#include "world/WorldDescription.h"

class CropData;
class Field;
class Parcel;
class World;
class WorldSection;

class WorldController : public engine::Behaviour {
public:
    static inline SubscriberEvent<> OnWorldLoadedBefore;
    static inline SubscriberEvent<> OnWorldLoaded;

    std::vector<engine::Ref<Parcel>> Parcels;
    std::vector<engine::Ref<WorldSection>> Sections;
    bool DebugMode = false;
    std::vector<WorldDescription> WorldDescs;
    int CurrentWorldIndex = 0;
    static constexpr int NB_ISLANDS = 7;
    static inline bool WorldIsInitialized = false;
    bool CropsLevelNeedRefresh = true;
    std::vector<engine::Ref<Field>> Fields;

    // The scene's world controller (the first one found when none has woken).
    static WorldController* Instance();
    // The world being played, without looking through the scene for a controller: none while
    // no controller has woken or been asked for, as none has built a world yet.
    static World* LoadedWorld() { return _instance ? _instance->CurrentWorld() : nullptr; }

    // Builds world `index` from its template and hands it to the game controller.
    void LoadWorld(int index);
    // Starts the travel routine on this controller; an index off the travel list is refused
    // before anything changes.
    void ChangeWorld(int index);
    // Saves, freezes the player, tears the world down, waits for the end of the frame, clears
    // the interface and loads the new world.
    engine::Routine AsyncChangeWorld(int index);
    bool IsWorldIndexValid(int index) const { return index >= 0 && index < static_cast<int>(WorldDescs.size()); }

    World* CurrentWorld() const;
    int EconomyInflation() const;
    bool IsLastWorld() const;

    static int GetIndexComponent(float coordinate);
    Parcel* GetParcelAtPosition(float x, float z) const;
    Parcel* GetParcelAtIndex(int x, int y) const;
    int GetSectionIndexForX(float x) const;
    WorldSection* GetSectionForX(float x) const;
    int CurrentSectionIndex() const { return _currentSectionIndex; }

    // How far the crop is developed in the loaded world: unlocked parcels carrying it (fish:
    // the bridge parcels). Recounted lazily after a load or an unlock.
    int GetCropLevel(const CropData& crop);
    const CropLevelMap& CropLevels();

    HugeNumber GetUnlockedGainPerMinute();
    HugeNumber GetOfflineGain();
    float GetBarnsFullnessRatio();
    float GetTreeFulnessRatio();
    float GetAnimalFulnessRatio();
    bool CanFieldsGrow();
    void ToggleBigBarns(bool big);
    void RefreshParcels();
    void RefreshFieldSigns();

    // Developer commands.
    void GrowAllFields();
    void UnlockAll();
    void UnlockSections(const std::vector<int>* indexes);
    void UnlockSectionsFromTo(int from, int to);
    std::string LogResourceParcelGainPerMinute();

    // The wake-and-sleep pass for the x of the player's visual root (every frame once a world is
    // built).
    void UpdateSectionsFor(float playerX);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void Init();
    void InitWithWorld(const engine::Json& worldTemplate);
    void RecountCropLevels();
    void RegisterCommands();

    static inline WorldController* _instance = nullptr;
    int _currentSectionIndex = -1;
    engine::Ref<World> _curWorld;
    CropLevelMap _cropsLevel;
    int _fishLevel = 0;
    bool _levelsCounted = false;
    engine::DateTime _pauseTime = engine::DateTime::MaxValue();
};
