#include "minigames/FishingTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderCodecs.h"
#include "minigames/Fish.h"
#include "minigames/FishingSpot.h"

NLOHMANN_JSON_SERIALIZE_ENUM(FishingSpot::SpotSide, {{FishingSpot::SpotSide::None, "None"},
                                                     {FishingSpot::SpotSide::Right, "Right"},
                                                     {FishingSpot::SpotSide::Left, "Left"},
                                                     {FishingSpot::SpotSide::Both, "Both"}})

void RegisterFishingTypes() {
    using engine::Reflect;
    using S = FishingSpot;
    Reflect<S::SpotSide>("FishingSpot.SpotSide")
        .Constant("None", S::SpotSide::None)
        .Constant("Right", S::SpotSide::Right)
        .Constant("Left", S::SpotSide::Left)
        .Constant("Both", S::SpotSide::Both);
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
}
