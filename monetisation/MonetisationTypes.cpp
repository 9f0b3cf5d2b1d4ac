#include "monetisation/MonetisationTypes.h"

#include "engine/reflect/Reflect.h"
#include "monetisation/AdsManager.h"
#include "monetisation/AnalysticController.h"
#include "monetisation/AnalyticsManager.h"
#include "monetisation/AndroidTriggerHaptics.h"
#include "monetisation/BannerRefresher.h"
#include "monetisation/RefreshADIcon.h"
#include "monetisation/TrackingManager.h"
#include "monetisation/VornAdsManager.h"
#include "monetisation/Vorn/ADManager.h"
#include "monetisation/Vorn/CoreManager.h"
#include "monetisation/Vorn/PayManager.h"
#include "monetisation/Vorn/TjManager.h"
#include "monetisation/Vorn/ToolManager.h"

void RegisterMonetisationTypes() {
    using engine::Behaviour;
    using engine::Reflect;
    Reflect<VornAdsManager>("VornAdsManager").Base<Behaviour>();
    Reflect<AdsManager>("AdsManager")
        .Base<Behaviour>()
        .Field("NeedInstantIV", &AdsManager::NeedInstantIV)
        .Field("_rewardedAdUnit", &AdsManager::_rewardedAdUnit)
        .Field("_interstitialAdUnit", &AdsManager::_interstitialAdUnit)
        .Field("_bannerAdUnit", &AdsManager::_bannerAdUnit)
        .Field("PauseTimeToResetIS", &AdsManager::PauseTimeToResetIS);
    Reflect<BannerRefresher>("BannerRefresher")
        .Base<Behaviour>()
        .Field("RefreshOnEnable", &BannerRefresher::RefreshOnEnable)
        .Field("RefreshOnDisable", &BannerRefresher::RefreshOnDisable);
    Reflect<RefreshADIcon>("RefreshADIcon").Base<Behaviour>();
    Reflect<TrackingManager>("TrackingManager").Base<Behaviour>();
    Reflect<AnalyticsManager>("AnalyticsManager").Base<Behaviour>();
    Reflect<AnalysticController>("AnalysticController").Base<Behaviour>();
    Reflect<AndroidTriggerHaptics>("AndroidTriggerHaptics").Base<Behaviour>();
    Reflect<Vorn::ADManager>("Vorn.ADManager").Base<Behaviour>();
    Reflect<Vorn::CoreManager>("Vorn.CoreManager").Base<Behaviour>();
    Reflect<Vorn::PayManager>("Vorn.PayManager").Base<Behaviour>();
    Reflect<Vorn::TjManager>("Vorn.TjManager").Base<Behaviour>();
    Reflect<Vorn::ToolManager>("Vorn.ToolManager").Base<Behaviour>();
}
