/*
 * Describes the fishing classes to the type registry and gives the spot's side enum its JSON
 * names. The JSON table works by itself at compile time, whereas the registry entries exist only
 * after RegisterFishingTypes has run. Registered names are plain strings beside member pointers,
 * so renaming a C++ member does not rename its entry.
 */
#include "minigames/FishingTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderCodecs.h"
#include "minigames/Fish.h"
#include "minigames/FishingSpot.h"
#include "minigames/MiniGameFishing.h"

// None has to stay first: the library falls back to the first pair for a value it does not find,
// so a misspelt side is read as None.
NLOHMANN_JSON_SERIALIZE_ENUM(FishingSpot::SpotSide, {{FishingSpot::SpotSide::None, "None"},
                                                     {FishingSpot::SpotSide::Right, "Right"},
                                                     {FishingSpot::SpotSide::Left, "Left"},
                                                     {FishingSpot::SpotSide::Both, "Both"}})

void RegisterFishingTypes() {
    using engine::Reflect;
    using S = FishingSpot;
    // These names repeat the JSON table above, so a new side has to be added in both places.
    Reflect<S::SpotSide>("FishingSpot.SpotSide")
        .Constant("None", S::SpotSide::None)
        .Constant("Right", S::SpotSide::Right)
        .Constant("Left", S::SpotSide::Left)
        .Constant("Both", S::SpotSide::Both);
    // Only the set-up fields are listed; running state such as _school and _isReady stays out of
    // the registry.
    Reflect<S>("FishingSpot")
        .Base<engine::Behaviour>()
        .Field("FishingPicto", &S::FishingPicto)
        .Field("MiniGame", &S::MiniGame)
        .Field("SpotSides", &S::SpotSides)
        .Field("FishSchoolPrefab", &S::FishSchoolPrefab)
        .Field("Spots", &S::Spots)
        .Field("PlayerSpots", &S::PlayerSpots)
        .Method("SpawnSchool", &S::SpawnSchool)
        .Method("DespawnSchool", &S::DespawnSchool)
        .Method("StartMiniGame", &S::StartMiniGame)
        .Method("TestSpawnFish", &S::TestSpawnFish);
    Reflect<Fish>("Fish")
        .Base<engine::Behaviour>()
        .Field("speed", &Fish::speed)
        .Field("System", &Fish::System)
        .Field("Data", &Fish::Data)
        .Field("HookHook", &Fish::HookHook);
    using M = MiniGameFishing;
    // FishIndex belongs to the class and not to one game, hence StaticField.
    Reflect<M>("MiniGameFishing")
        .Base<MiniGame>()
        .Field("FishPrefabs", &M::FishPrefabs)
        .Field("HookPrefab", &M::HookPrefab)
        .Field("SceneRoot", &M::SceneRoot)
        .Field("SuperBubbleBurst", &M::SuperBubbleBurst)
        .Field("HookVisual", &M::HookVisual)
        .Field("WormVisual", &M::WormVisual)
        .Field("WaterWaves", &M::WaterWaves)
        .Field("HookSplash", &M::HookSplash)
        .Field("FishSplash", &M::FishSplash)
        .Field("FishingLineRenderer", &M::FishingLineRenderer)
        .Field("WaterLevel", &M::WaterLevel)
        .Field("ThrowingDuration", &M::ThrowingDuration)
        .Field("ReleaseTensionSpeed", &M::ReleaseTensionSpeed)
        .Field("BigFishChanceToLoot", &M::BigFishChanceToLoot)
        .Field("LineTension", &M::LineTension)
        .Field("Duel", &M::Duel)
        .Field("Stamina", &M::Stamina)
        .Field("DuelPlayerAddValue", &M::DuelPlayerAddValue)
        .Field("DuelLoseValue", &M::DuelLoseValue)
        .StaticField("FishIndex", &M::FishIndex);
}
