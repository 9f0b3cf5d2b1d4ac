/*
 * Describes the module's components to the engine's reflection registry, with one chain per class
 * giving its name, its base and the fields and methods that can be reached by name. It is a single
 * pass without branches, and the UI types go in before the button class built on them. The strings
 * are the contract with stored data and the member pointers the contract with the code: a C++
 * member can be renamed as long as its string stays, while a changed string no longer matches data
 * that uses the old one.
 */
#include "monetisation/MonetisationTypes.h"

#include "engine/reflect/Reflect.h"
#include "monetisation/AdButton.h"
#include "monetisation/AdsEventListener.h"
#include "monetisation/AdsManager.h"
#include "monetisation/RVLoadingButton.h"
#include "monetisation/VideoButton.h"
#include "ui/UiTypes.h"
#include "monetisation/AnalysticController.h"
#include "monetisation/ExitDetector.h"
#include "monetisation/ExitView.h"
#include "monetisation/AnalyticsManager.h"
#include "monetisation/AndroidTriggerHaptics.h"
#include "monetisation/BannerRefresher.h"
#include "monetisation/HCDrop.h"
#include "monetisation/OriginAdsRect.h"
#include "monetisation/RefreshADIcon.h"
#include "monetisation/TrackingManager.h"
#include "monetisation/VornAdsManager.h"
#include "monetisation/VornPushItem.h"
#include "monetisation/Vorn/ADManager.h"
#include "monetisation/Vorn/CoreManager.h"
#include "monetisation/Vorn/PayManager.h"
#include "monetisation/Vorn/TjManager.h"
#include "monetisation/Vorn/ToolManager.h"

void RegisterMonetisationTypes() {
    using engine::Behaviour;
    using engine::Reflect;
    Reflect<VornAdsManager>("VornAdsManager").Base<Behaviour>().Field("originAds", &VornAdsManager::originAds);
    // A rectTrans already set when Start runs makes it skip Init, and with it the sizing of the
    // square, which then waits for an explicit Init call.
    Reflect<OriginAdsRect>("OriginAdsRect")
        .Base<Behaviour>()
        .Field("rectTrans", &OriginAdsRect::rectTrans)
        .Field("realTrans", &OriginAdsRect::realTrans)
        .Field("realTransOriginPos", &OriginAdsRect::realTransOriginPos);
    Reflect<VornPushItem>("VornPushItem")
        .Base<Behaviour>()
        .Field("content", &VornPushItem::content)
        .Field("isShowing", &VornPushItem::isShowing);
    // Taking a member's address obeys access control, so the underscored ad unit fields must stay
    // accessible from this function or it no longer compiles.
    Reflect<AdsManager>("AdsManager")
        .Base<Behaviour>()
        .Field("NeedInstantIV", &AdsManager::NeedInstantIV)
        .Field("_rewardedAdUnit", &AdsManager::_rewardedAdUnit)
        .Field("_interstitialAdUnit", &AdsManager::_interstitialAdUnit)
        .Field("_bannerAdUnit", &AdsManager::_bannerAdUnit)
        .Field("PauseTimeToResetIS", &AdsManager::PauseTimeToResetIS);
    Reflect<AdsEventListener>("AdsEventListener")
        .Base<Behaviour>()
        .Field("_adsManager", &AdsEventListener::_adsManager);
    Reflect<BannerRefresher>("BannerRefresher")
        .Base<Behaviour>()
        .Field("RefreshOnEnable", &BannerRefresher::RefreshOnEnable)
        .Field("RefreshOnDisable", &BannerRefresher::RefreshOnDisable);
    Reflect<RefreshADIcon>("RefreshADIcon").Base<Behaviour>();
    // Keep this call ahead of AdButton's chain. Whoever calls this function gets the UI types
    // registered along with it.
    RegisterUiTypes();  // AdButton derives the game's button
    Reflect<ExitView>("ExitView")
        .Base<PanelBase>()
        .Field("exitBtn", &ExitView::exitBtn)
        .Field("cancelBtn", &ExitView::cancelBtn)
        .Field("closeBtn", &ExitView::closeBtn);
    Reflect<ExitDetector>("ExitDetector").Base<Behaviour>().Field("exitPopup", &ExitDetector::exitPopup);
    // Init has more than one overload, so its bare address would be ambiguous; the cast picks the
    // form taking two strings, and the list after it names those two parameters in order.
    Reflect<AdButton>("AdButton")
        .Base<CustomButton>()
        .Field("RequireAd", &AdButton::RequireAd)
        .Field("ShowIV", &AdButton::ShowIV)
        .Field("OverrideDefaultColor", &AdButton::OverrideDefaultColor)
        .Field("OverridenColor", &AdButton::OverridenColor)
        .Field("OverrideDefaultUnactiveColor", &AdButton::OverrideDefaultUnactiveColor)
        .Field("OverridenUnactiveColor", &AdButton::OverridenUnactiveColor)
        .Field("AdImage", &AdButton::AdImage)
        .Field("AdName", &AdButton::AdName)
        .Field("active", &AdButton::active)
        .Method("Init", engine::Overload<void(const std::string&, const std::string&)>(&AdButton::Init),
                {"label", "adId"})
        .Method("RefreshAdAvailable", &AdButton::RefreshAdAvailable);
    // The countdown and the requested, triggered and watched flags are left out: they are run-time
    // state, and the flags are reset in OnEnable. OnClick can be reached by name here as well as
    // through the pointer listener set in Awake; a second call during a wait returns at once.
    Reflect<RVLoadingButton>("RVLoadingButton")
        .Base<Behaviour>()
        .Field("ButtonImage", &RVLoadingButton::ButtonImage)
        .Field("PlayImage", &RVLoadingButton::PlayImage)
        .Field("RVLoader", &RVLoadingButton::RVLoader)
        .Field("RVLoaderText", &RVLoadingButton::RVLoaderText)
        .Field("LabelText", &RVLoadingButton::LabelText)
        .Field("Duration", &RVLoadingButton::Duration)
        .Field("Placement", &RVLoadingButton::Placement)
        .Method("OnClick", &RVLoadingButton::OnClick)
        .Method("StartTimer", &RVLoadingButton::StartTimer)
        .Method("StopTimer", &RVLoadingButton::StopTimer);
    Reflect<VideoButton>("VideoButton").Base<Behaviour>().Method("OnClick_OpenVideoView", &VideoButton::OnClick_OpenVideoView);
    Reflect<TrackingManager>("TrackingManager").Base<Behaviour>();
    Reflect<AnalyticsManager>("AnalyticsManager").Base<Behaviour>();
    Reflect<AnalysticController>("AnalysticController").Base<Behaviour>();
    Reflect<AndroidTriggerHaptics>("AndroidTriggerHaptics").Base<Behaviour>();
    // The registered names of the namespaced classes use a dot where C++ has a double colon, so a
    // lookup must use the dotted form.
    Reflect<Vorn::ADManager>("Vorn.ADManager").Base<Behaviour>();
    Reflect<Vorn::CoreManager>("Vorn.CoreManager").Base<Behaviour>();
    Reflect<Vorn::PayManager>("Vorn.PayManager").Base<Behaviour>();
    Reflect<Vorn::TjManager>("Vorn.TjManager").Base<Behaviour>();
    Reflect<Vorn::ToolManager>("Vorn.ToolManager").Base<Behaviour>();
    Reflect<HCDrop>("HCDrop").Base<Drop>();
}
