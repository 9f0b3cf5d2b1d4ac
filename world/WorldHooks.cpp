/*
 * Gives the world one way to reach the save and the game's state, whether or not a game controller
 * has set its hooks. The helpers try the hook first and fall back to the game manager, so the
 * world also runs with the hooks unset. The hooks are static and shared by the whole program: what
 * one caller sets stays set until it is replaced or Reset clears it.
 */
#include "world/WorldHooks.h"

#include "core/FarmSave.h"
#include "core/GameManager.h"
#include "core/GameManagerBase.h"
#include "world/WorldController.h"

std::shared_ptr<FarmSave> WorldHooks::CurrentGameSave() {
    if (GameSave) return GameSave();
    return GameManager<FarmSave>::GameSave();
}

// The record follows CurrentWorldIndex at the moment of the call, so ask again after a world
// change. Null without a world controller as well as without a save.
std::shared_ptr<WorldSave> WorldHooks::CurrentWorldSave() {
    auto save = CurrentGameSave();
    WorldController* wc = WorldController::Instance();
    if (!save || !wc) return nullptr;
    return save->GetWorldSave(wc->CurrentWorldIndex, true);
}

void WorldHooks::Save() {
    if (SaveGame) {
        SaveGame();
        return;
    }
    // With neither a hook nor a game manager, the request is dropped silently.
    if (GameManagerBase* gm = GameManagerBase::Instance()) gm->SaveGame();
}

bool WorldHooks::GameInitialized() {
    if (IsGameInitialized) return IsGameInitialized();
    return GameManagerBase::IsGameInitialized();
}

// A hook added to the header needs its line here too, or it outlives the reset.
void WorldHooks::Reset() {
    GameSave = nullptr;
    IsGameInitialized = nullptr;
    SaveGame = nullptr;
    OnWorldLoaded = nullptr;
    SpendMoney = nullptr;
    Balance = nullptr;
    UnlockParcel = nullptr;
    AddToInventory = nullptr;
    UpdateCropsSave = nullptr;
    AddMoney = nullptr;
    RefreshParcelCount = nullptr;
    GetCropPrice = nullptr;
    GetCropPriceWithInflation = nullptr;
    MaxAuthorizedLevel = nullptr;
    SubscribeParcelToUnlockableParcels = nullptr;
    UnsubscribeParcelToUnlockableParcels = nullptr;
    CheapestParcel = nullptr;
    PlayerIsBuyingWrongParcel = nullptr;
    RevokeKaeporaGaebora = nullptr;
    SpawnHCDrop = nullptr;
    TriggerHaptics = nullptr;
    CheckAdEvents = nullptr;
    ShouldMonetize = nullptr;
    IsInMiniGame = nullptr;
    IsSuperFarmerMode = nullptr;
    GrabSpriteDrop = nullptr;
    DropSpriteDrop = nullptr;
    // The tuning values repeat the header's initialisers; change both together.
    RandomRotEachStateOfPlant = false;
    Use3DDrops = true;
    DropBonusMultiplier = 1;
    GoldenToolMultiplier = 1;
    RareDropIntervalMinutes = 5;
    RareDrops.clear();
    SuperFarmerDrops.clear();
    ParcelCostMultiplier = 1;
    UnlockHCGainAmount = 1;
    AnimalBoundsPrefab = {};
    FlyCrop = nullptr;
    FlyCoin = nullptr;
    FlyParcel = nullptr;
    SpawnProduceLevelText = nullptr;
    ReorderInventory = nullptr;
    RefreshGains = nullptr;
    ShowSign = nullptr;
    HideSign = nullptr;
    ClearFieldsSigns = nullptr;
    CloseWorkerPopup = nullptr;
    HideTools = nullptr;
    ClearMap = nullptr;
    IsTutorialRunning = nullptr;
    TutoTargetParcel = nullptr;
    ChoseNextTarget = nullptr;
    PlayOnce = nullptr;
    PlaySound = nullptr;
    Tick = nullptr;
    TrackDesignEvent = nullptr;
    TrySendUnlockIsland = nullptr;
    IsCommonChannel = nullptr;
    PlayerPosition = nullptr;
    PlayerCurrentField = nullptr;
    FreezePlayer = nullptr;
    SaveBikeState = nullptr;
    ConnectNeighboringParcel = nullptr;
}
