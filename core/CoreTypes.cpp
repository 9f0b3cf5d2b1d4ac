/*
 * Describes the core types to the registry in one call: each chain opens a type under a text name,
 * may name its base, and ties field names to member pointers. The strings repeat the C++ names
 * letter for letter. Data that refers to a field by name finds it only while the two agree, so
 * renaming a member means either keeping its string or changing the data as well. Components name
 * a base, directly or through GameManagerBase, while the plain data types name none.
 */
#include "core/CoreTypes.h"

#include "core/CameraInit.h"
#include "core/FarmSave.h"
#include "core/FarmerMode.h"
#include "core/FixedWithOrtho.h"
#include "core/GameManager.h"
#include "core/GameManagerBase.h"
#include "ui/IdleUI.h"
#include "core/ProductData.h"
#include "core/SaveSummary.h"
#include "core/SoundManager.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderCodecs.h"
#include "ui/WorldPicto.h"

void RegisterCoreTypes() {
    using engine::Reflect;
    // SecondsBetweenInterstitials is the one field in this function with explicit flags, SceneData
    // and Scripts combined; the others take Field's default. Keep the flags with that field when
    // entries are moved or copied.
    Reflect<GameManagerBase>("GameManagerBase")
        .Base<engine::Behaviour>()
        .Field("RatingInitialMinutes", &GameManagerBase::RatingInitialMinutes)
        .Field("RatingMinRuningMinutes", &GameManagerBase::RatingMinRuningMinutes)
        .Field("RatingIntervalHours", &GameManagerBase::RatingIntervalHours)
        .Field("AndroidNotifsColor", &GameManagerBase::AndroidNotifsColor)
        .Field("ISRegexPattern", &GameManagerBase::ISRegexPattern)
        .Field("SecondsBetweenInterstitials", &GameManagerBase::SecondsBetweenInterstitials, engine::SceneData | engine::Scripts)
        .Field("InterstitalTimingMultiplier", &GameManagerBase::InterstitalTimingMultiplier)
        .Field("LevelsBetweenInterstitials", &GameManagerBase::LevelsBetweenInterstitials)
        .Field("SecondsBeforeFirstInterstitial", &GameManagerBase::SecondsBeforeFirstInterstitial)
        .Field("LoadingBGColor", &GameManagerBase::LoadingBGColor)
        .Field("SaveFile", &GameManagerBase::SaveFile)
        .Field("ConfigUrl", &GameManagerBase::ConfigUrl)
        .Field("ConfigUrlDevBuilds", &GameManagerBase::ConfigUrlDevBuilds)
        .Field("ConfigCacheFile", &GameManagerBase::ConfigCacheFile)
        .Field("ConfigPublicKey", &GameManagerBase::ConfigPublicKey)
        .Field("ApplyConfigInEditor", &GameManagerBase::ApplyConfigInEditor)
        .Field("TestConfig", &GameManagerBase::TestConfig)
        .Field("LoadingSplashImage", &GameManagerBase::LoadingSplashImage);
    // A template is not itself a type, so the FarmSave instance is registered under its full
    // spelling. It lists no fields of its own; naming GameManagerBase as its base links it to the
    // settings above.
    Reflect<GameManager<FarmSave>>("GameManager<FarmSave>").Base<GameManagerBase>();
    Reflect<SoundManager>("SoundManager")
        .Base<engine::Behaviour>()
        .Field("SoundActiveByDefault", &SoundManager::SoundActiveByDefault)
        .Field("MusicActiveByDefault", &SoundManager::MusicActiveByDefault);
    // Only the type and its base are given, so none of its members can be reached by name through
    // this entry.
    Reflect<IdleUI>("IdleUI").Base<engine::Behaviour>();

    // No base is named here, nor for the two farmer types that follow: they are registered as
    // data, not as behaviours.
    Reflect<ProductData>("ProductData")
        .Field("Name", &ProductData::Name)
        .Field("iOSName", &ProductData::iOSName)
        .Field("Picto", &ProductData::Picto);
    Reflect<FarmerModePatcher>("FarmerModePatcher")
        .Field("Sycthe", &FarmerModePatcher::Sycthe)
        .Field("SeedBag", &FarmerModePatcher::SeedBag)
        .Field("WaterCan", &FarmerModePatcher::WaterCan)
        .Field("WaterFX", &FarmerModePatcher::WaterFX)
        .Field("SeedFX", &FarmerModePatcher::SeedFX);
    // Patch is the one method registered here. Its parameter name is passed as text because a
    // member pointer carries parameter types but no names.
    Reflect<FarmerMode>("FarmerMode")
        .Field("FarmerColor", &FarmerMode::FarmerColor)
        .Field("Sycthe", &FarmerMode::Sycthe)
        .Field("SeedBag", &FarmerMode::SeedBag)
        .Field("WaterCan", &FarmerMode::WaterCan)
        .Field("WaterFX", &FarmerMode::WaterFX)
        .Field("SeedFX", &FarmerMode::SeedFX)
        .Field("BoundWater", &FarmerMode::BoundWater)
        .Field("BoundSeed", &FarmerMode::BoundSeed)
        .Field("SlashingSpeed", &FarmerMode::SlashingSpeed)
        .Method("Patch", &FarmerMode::Patch, {"patcher"});

    Reflect<CameraInit>("CameraInit").Base<engine::Behaviour>();
    // Taking a member's address needs access to it from this free function, so _cam must stay
    // accessible here for the entry to compile.
    Reflect<FixedWithOrtho>("FixedWithOrtho")
        .Base<engine::Behaviour>()
        .Field("OthographicWidth", &FixedWithOrtho::OthographicWidth)
        .Field("_cam", &FixedWithOrtho::_cam);
    Reflect<WorldPicto>("WorldPicto")
        .Base<engine::Behaviour>()
        .Field("Background", &WorldPicto::Background)
        .Field("Picto", &WorldPicto::Picto)
        .Field("LockImage", &WorldPicto::LockImage)
        .Field("PercentText", &WorldPicto::PercentText)
        .Field("CurrencyText", &WorldPicto::CurrencyText);
    Reflect<SaveSummary>("SaveSummary")
        .Base<engine::Behaviour>()
        .Field("SaveTypeText", &SaveSummary::SaveTypeText)
        .Field("SaveInfoText", &SaveSummary::SaveInfoText)
        .Field("WorldPictos", &SaveSummary::WorldPictos)
        .Field("PlayTimeText", &SaveSummary::PlayTimeText)
        .Field("HCText", &SaveSummary::HCText)
        .Field("SkinsText", &SaveSummary::SkinsText);
}
