/*
 * Writes the ad network's reports to the log and forwards three of them to the AdsManager: the
 * reward of a rewarded video, the showing of an interstitial, and the module being ready. Awake
 * settles which manager to use. The forwarding methods check that reference on each call and only
 * log when it is empty.
 */
#include "monetisation/AdsEventListener.h"

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "monetisation/AdsManager.h"

using engine::Log;

void AdsEventListener::Awake() {
    // A manager set in the scene wins; the lookup on this object is the fallback.
    if (!_adsManager) _adsManager = GetComponent<AdsManager>();
    if (!_adsManager) {
        Log::Error("Missing reference to AdsManagerScript.  Please fix in the editor.");
        engine::Object::Destroy(this);
    }
}

void AdsEventListener::BannerFailedToLoad(const std::string& message) { Log::Info("BannerFailedToLoad:" + message); }
void AdsEventListener::BannerClicked() { Log::Info("BannerClicked"); }
void AdsEventListener::RewardedVideoLoaded() { Log::Info("RewardedVideoLoaded"); }
void AdsEventListener::RewardedVideoFailedToLoad() { Log::Info("RewardedVideoFailedToLoad"); }
void AdsEventListener::RewardedVideoShown() { Log::Info("RewardedVideoShown"); }
void AdsEventListener::RewardedVideoFailedToShow() { Log::Info("RewardedVideoFailedToShow"); }

void AdsEventListener::RewardedVideoRewardUser(const std::string& adUnitId) {
    Log::Info("RewardedVideoRewardUser");
    // Completion hangs on the reward, not on closing: RewardedVideoClosed does not tell the
    // manager anything.
    if (AdsManager* ads = _adsManager.Get()) ads->AdComplete(adUnitId);
}

void AdsEventListener::RewardedVideoClosed(const std::string& adUnitId) {
    Log::Info("RewardedVideoClosed " + std::to_string(engine::Time::FrameCount()) + "  " + adUnitId);
    StartCoroutine(WaitOneFrame());
}

engine::Routine AdsEventListener::WaitOneFrame() { co_await engine::NextFrame(); }

void AdsEventListener::RewardedVideoClicked() { Log::Info("RewardedVideoClicked"); }
void AdsEventListener::InterstitialAdLoaded() { Log::Info("InterstitialAdLoaded"); }
void AdsEventListener::InterstitialAdFailedToLoad(const std::string& message) {
    Log::Info("InterstitialAdFailedToLoad: " + message);
}

void AdsEventListener::InterstitialShown(const std::string& adUnitId) {
    Log::Info("InterstitialShown");
    // An interstitial has no reward step, so showing it already counts as complete and restarts
    // the cool-down.
    if (AdsManager* ads = _adsManager.Get()) ads->AdComplete(adUnitId);
}

void AdsEventListener::InterstitialAdFailedToShow() { Log::Info("InterstitialAdFailedToShow"); }
void AdsEventListener::InterstitialClosed() { Log::Info("InterstitialClosed"); }
void AdsEventListener::InterstitialClicked() { Log::Info("InterstitialClicked"); }

void AdsEventListener::AdsModuleInitialized() {
    Log::Info("Ads Module Correctly Initialized!");
    // Marks the manager as ready, which lets long pauses restart the cool-down, and makes it
    // request a rewarded video.
    if (AdsManager* ads = _adsManager.Get()) ads->AdsInitialized();
}
