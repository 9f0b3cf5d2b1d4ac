#pragma once
// The ad network's callbacks for the older ad layer. Nothing connects it to a network in this
// game, so its receivers only log, and the two that matter pass on to the manager.
#include <string>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

class AdsManager;

class AdsEventListener : public engine::Behaviour {
public:
    engine::Ref<AdsManager> _adsManager;  // scene data, else the manager on this object

    void Awake() override;
    // Connects nothing: there is no ad network behind this layer.
    void InitCallbacks() {}

    void BannerLoaded() {}
    void BannerFailedToLoad(const std::string& message);
    void BannerClicked();
    void RewardedVideoLoaded();
    void RewardedVideoFailedToLoad();
    void RewardedVideoShown();
    void RewardedVideoFailedToShow();
    void RewardedVideoRewardUser(const std::string& adUnitId);
    void RewardedVideoClosed(const std::string& adUnitId);
    void RewardedVideoClicked();
    void InterstitialAdLoaded();
    void InterstitialAdFailedToLoad(const std::string& message);
    void InterstitialShown(const std::string& adUnitId);
    void InterstitialAdFailedToShow();
    void InterstitialClosed();
    void InterstitialClicked();
    void AdsModuleInitialized();

private:
    engine::Routine WaitOneFrame();
};
