/*
 * Describes the game controller and the audio components to the engine's type registry by pairing
 * text names with pointers to members. One function runs a series of Reflect chains, each naming a
 * type, its base and the members it exposes, if it has some to expose. GameController's chain is
 * by far the longest and mixes data fields, script fields, static fields and callable methods. The
 * sound chains after it go from base to derived, so HumanSoundController is registered ahead of
 * the player and worker types built on it. Name and pointer are separate in an entry, so they have
 * to be kept in step by hand.
 */
#include "core/GameControllerTypes.h"

#include "actors/PlayerController.h"
#include "core/AudioMrg.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "core/HumanSoundBridge.h"
#include "core/PlayerSoundController.h"
#include "core/WorkerSoundController.h"
#include "engine/audio/AudioFieldCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderCodecs.h"
#include "ui/MiniMapController.h"

// The includes above supply complete class definitions, which taking a member's address requires.
// This is a free function, so a member listed here has to be public, or its class has to befriend
// the function. Renaming or removing a member stops the build here, but the compiler does not
// notice a string that is misspelt or entered twice. The registry receives the string and not the
// C++ identifier, so changing a string changes the registered name even when the member stays the
// same.
void RegisterGameControllerTypes() {
    using engine::Overload;
    using engine::Reflect;
    using G = GameController;
    // The whole chain is one statement that ends after CloseMiniGame, so a new entry goes before
    // that semicolon. Unusual spellings such as SrpiteDropPrefab and DeapthEndAboveWater match the
    // members, and correcting only the string would change the registered name. StaticField
    // entries belong to the class, so a new controller after a scene reload sees the values the
    // last one left unless something resets them. Overload picks the SetEconomyGainModifierValues
    // that takes two string views, because the bare address of an overloaded method is ambiguous.
    // SaveGame is virtual, so a call through its pointer still reaches the most derived override.
    Reflect<GameController>("GameController")
        .Base<GameManager<FarmSave>>()
        .Field("GameCamera", &G::GameCamera)
        .Field("Player", &G::Player)
        .Field("Minimap", &G::Minimap)
        .Field("Diorama", &G::Diorama)
        .Field("GachaDiorama", &G::GachaDiorama)
        .Field("SuperFarmerDurations", &G::SuperFarmerDurations)
        .Field("SrpiteDropPrefab", &G::SrpiteDropPrefab)
        .Field("MaxAuthorizedLevel", &G::MaxAuthorizedLevel)
        .Field("ShowButtonInTuto", &G::ShowButtonInTuto)
        .Field("Mats", &G::Mats)
        .Field("ClearColorAboveWater", &G::ClearColorAboveWater)
        .Field("FoamLineAboveWater", &G::FoamLineAboveWater)
        .Field("DeapthEndAboveWater", &G::DeapthEndAboveWater)
        .Field("MiniGameCooldownSec", &G::MiniGameCooldownSec)
        .Field("SeedBoundingBox", &G::SeedBoundingBox)
        .Field("WaterBoundingBox", &G::WaterBoundingBox)
        .Field("HarvestBoundingBox", &G::HarvestBoundingBox)
        .Field("MinFruitNumberToHarvest", &G::MinFruitNumberToHarvest)
        .Field("AnimalBoundsPrefab", &G::AnimalBoundsPrefab)
        .Field("Use3DDrops", &G::Use3DDrops)
        .Field("RandomRotEachStateOfPlant", &G::RandomRotEachStateOfPlant)
        .Field("IVHCGainAmount", &G::IVHCGainAmount)
        .Field("RVHCGainAmount", &G::RVHCGainAmount)
        .Field("UnlockHCGainAmount", &G::UnlockHCGainAmount)
        .Field("RareDrops", &G::RareDrops)
        .Field("SuperFarmerDrops", &G::SuperFarmerDrops)
        .Field("WorkersNbUpgrades", &G::WorkersNbUpgrades)
        .Field("BarnNbUpgrades", &G::BarnNbUpgrades)
        .Field("BarnMinCapacity", &G::BarnMinCapacity)
        .Field("BarnMaxCapacity", &G::BarnMaxCapacity)
        .Field("BigBarnMultiplier", &G::BigBarnMultiplier)
        .Field("WorkerSpeedMin", &G::WorkerSpeedMin)
        .Field("WorkerSpeedMax", &G::WorkerSpeedMax)
        .Field("WorkerFillSpeedMin", &G::WorkerFillSpeedMin)
        .Field("WorkerFillSpeedMax", &G::WorkerFillSpeedMax)
        .Field("RareDropIntervalMinutes", &G::RareDropIntervalMinutes)
        .Field("UseAdOnThirdWorker", &G::UseAdOnThirdWorker)
        .Field("AdGatesFrequency", &G::AdGatesFrequency)
        .Field("BikeRentalPrice", &G::BikeRentalPrice)
        .Field("UseBikeIAP", &G::UseBikeIAP)
        .Field("UseGoldInteractions", &G::UseGoldInteractions)
        .Field("FieldGoldInteractionThreshold", &G::FieldGoldInteractionThreshold)
        .Field("SecondsBetweenTreeGoldAction", &G::SecondsBetweenTreeGoldAction)
        .Field("HideWorkers", &G::HideWorkers)
        .Field("HideMarchands", &G::HideMarchands)
        .Field("HoursBetweenFreeChestClaims", &G::HoursBetweenFreeChestClaims)
        .Field("FreeHCValue", &G::FreeHCValue)
        .Field("FishingCooldownFrequency", &G::FishingCooldownFrequency)
        .Field("AnimalSpawnCooldownFrequency", &G::AnimalSpawnCooldownFrequency)
        .Field("UnicornMultiplier", &G::UnicornMultiplier)
        .Field("DropBonusMultiplier", &G::DropBonusMultiplier)
        .Field("GoldenToolMultiplier", &G::GoldenToolMultiplier)
        .Field("SkinStartPrice", &G::SkinStartPrice)
        .Field("SkinPriceMultiplier", &G::SkinPriceMultiplier)
        .Field("SkinMaxPrice", &G::SkinMaxPrice)
        .Field("FirstThreshold", &G::FirstThreshold)
        .Field("SecondThreshold", &G::SecondThreshold)
        .Field("PiggyBankEvolutionMultiplier", &G::PiggyBankEvolutionMultiplier)
        .Field("PiggyBankShowPopUpCooldownSecs", &G::PiggyBankShowPopUpCooldownSecs)
        .Field("UnlockSkinTutoCooldownSecs", &G::UnlockSkinTutoCooldownSecs)
        .Field("CompensationPlayTimeNeeded", &G::CompensationPlayTimeNeeded)
        .Field("CompensationHCPerMinute", &G::CompensationHCPerMinute)
        .Field("CatCoinMultiplier", &G::CatCoinMultiplier)
        .Field("NianShouCoinMultiplier", &G::NianShouCoinMultiplier)
        .Field("DogBarnMultiplier", &G::DogBarnMultiplier)
        .Field("NianShouBarnMultiplier", &G::NianShouBarnMultiplier)
        .Field("GamePreset", &G::GamePreset)
        .Field("MiniGameCowPreset", &G::MiniGameCowPreset)
        .Field("MiniGameTreePreset", &G::MiniGameTreePreset)
        .Field("HumanSkinsNames", &G::HumanSkinsNames)
        .Field("RainPS", &G::RainPS)
        .Field("PigPrefab", &G::PigPrefab)
        .Field("UnicornPrefab", &G::UnicornPrefab)
        .Field("PigGainMinutesMin", &G::PigGainMinutesMin)
        .Field("PigGainMinutesMax", &G::PigGainMinutesMax)
        .Field("UnicornGainMinutesMin", &G::UnicornGainMinutesMin)
        .Field("UnicornGainMinutesMax", &G::UnicornGainMinutesMax)
        .Field("UnicornProbability", &G::UnicornProbability)
        .Field("MinPigSpawnInterval", &G::MinPigSpawnInterval)
        .Field("MaxPigSpawnInterval", &G::MaxPigSpawnInterval)
        .Field("FishingCooldown", &G::FishingCooldown)
        .Field("SecondsBetweenChangingSpots", &G::SecondsBetweenChangingSpots)
        .Field("RainAnglePreset", &G::RainAnglePreset)
        .Field("FishingPreset", &G::FishingPreset)
        .Field("HCDrop", &G::HCDrop)
        .Field("SecondsBetweenRecapPopup", &G::SecondsBetweenRecapPopup)
        .Field("MainLight", &G::MainLight)
        .Field("ClearColorUnderWater", &G::ClearColorUnderWater)
        .Field("FoamLineUnderWater", &G::FoamLineUnderWater)
        .Field("DeapthEndUnderWater", &G::DeapthEndUnderWater)
        .ScriptField("isInitialized", &G::isInitialized)
        .ScriptField("TweenCameraWhenLoaded", &G::TweenCameraWhenLoaded)
        .ScriptField("IsInMiniGame", &G::IsInMiniGame)
        .StaticField("GainsMultiplier", &G::GainsMultiplier)
        .StaticField("ParcelCostMultiplier", &G::ParcelCostMultiplier)
        .StaticField("BonusDropMultiplier", &G::BonusDropMultiplier)
        .StaticField("MiniGamesEnabled", &G::MiniGamesEnabled)
        .Method("SetEconomyGainModifierValues",
                Overload<bool(std::string_view, std::string_view)>(&G::SetEconomyGainModifierValues),
                {"gains", "costs"})
        .Method("AddMoney", &G::AddMoney, {"amount"})
        .Method("AddHC", &G::AddHC, {"amount"})
        .Method("TryToRemoveHC", &G::TryToRemoveHC, {"amount"})
        .Method("SaveGame", &G::SaveGame)
        .Method("StartRain", &G::StartRain)
        .Method("StopRain", &G::StopRain)
        .Method("GrowSection", &G::GrowSection, {"allTogether"})
        .Method("CleanSection", &G::CleanSection)
        .Method("GiveHCPack", &G::GiveHCPack, {"amount"})
        .Method("TestSpawnDiamond", &G::TestSpawnDiamond, {"amount", "toPiggyBank"})
        .Method("AreBarnsCollectible", &G::AreBarnsCollectible)
        .Method("CloseMiniGame", &G::CloseMiniGame);

    // No alias is used from here on, so the member pointers spell out their class. Behaviour is
    // the only base named, so the three fields are all that this chain adds to what Behaviour
    // registers.
    Reflect<FarmSoundManager>("FarmSoundManager")
        .Base<engine::Behaviour>()
        .Field("Mixer", &FarmSoundManager::Mixer)
        .Field("SecondsBetweenMusics", &FarmSoundManager::SecondsBetweenMusics)
        .Field("SecondsBetweenAmbients", &FarmSoundManager::SecondsBetweenAmbients);
    // The field name starts with a lower-case letter because the member does; the string follows
    // the member's exact spelling rather than the capitalised style of its neighbours.
    Reflect<AudioMrg>("AudioMrg").Base<engine::Behaviour>().Field("audioMixerGroup", &AudioMrg::audioMixerGroup);
    // Has no fields to list, yet needs its own entry because the next two controllers name it as
    // their base. Keep it above them.
    Reflect<HumanSoundController>("HumanSoundController").Base<engine::Behaviour>();
    // Reaches Behaviour through HumanSoundController and adds only its own three fields. Naming
    // Behaviour here directly would drop the human controller from the registered chain, so a
    // field later added to that base would not be described for this type.
    Reflect<PlayerSoundController>("PlayerSoundController")
        .Base<HumanSoundController>()
        .Field("ScytheSwing1Sound", &PlayerSoundController::ScytheSwing1Sound)
        .Field("ScytheSwing2Sound", &PlayerSoundController::ScytheSwing2Sound)
        .Field("Disabled", &PlayerSoundController::Disabled);
    // Adds nothing of its own; the entry records the type's name and its link to
    // HumanSoundController, so it must also stay below that registration.
    Reflect<WorkerSoundController>("WorkerSoundController").Base<HumanSoundController>();
    // Registered directly on Behaviour, beside the human controllers and not under them, so its
    // place relative to those lines does not matter.
    Reflect<HumanSoundBridge>("HumanSoundBridge").Base<engine::Behaviour>();
}
