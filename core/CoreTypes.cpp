#include "core/CoreTypes.h"

#include "core/FarmSave.h"
#include "core/GameManager.h"
#include "core/GameManagerBase.h"
#include "core/IdleUI.h"
#include "core/SoundManager.h"
#include "engine/reflect/Reflect.h"

void RegisterCoreTypes() {
    using engine::Reflect;
    Reflect<GameManagerBase>("GameManagerBase")
        .Base<engine::Behaviour>()
        .Field("RatingInitialMinutes", &GameManagerBase::RatingInitialMinutes)
        .Field("RatingMinRuningMinutes", &GameManagerBase::RatingMinRuningMinutes)
        .Field("RatingIntervalHours", &GameManagerBase::RatingIntervalHours)
        .Field("AndroidNotifsColor", &GameManagerBase::AndroidNotifsColor)
        .Field("ISRegexPattern", &GameManagerBase::ISRegexPattern)
        .Field("SecondsBetweenInterstitials", &GameManagerBase::SecondsBetweenInterstitials)
        .Field("InterstitalTimingMultiplier", &GameManagerBase::InterstitalTimingMultiplier)
        .Field("LevelsBetweenInterstitials", &GameManagerBase::LevelsBetweenInterstitials)
        .Field("LoadingBGColor", &GameManagerBase::LoadingBGColor)
        .Field("SaveFile", &GameManagerBase::SaveFile);
    Reflect<GameManager<FarmSave>>("GameManager<FarmSave>").Base<GameManagerBase>();
    Reflect<SoundManager>("SoundManager")
        .Base<engine::Behaviour>()
        .Field("SoundActiveByDefault", &SoundManager::SoundActiveByDefault)
        .Field("MusicActiveByDefault", &SoundManager::MusicActiveByDefault);
    Reflect<IdleUI>("IdleUI").Base<engine::Behaviour>();
}
