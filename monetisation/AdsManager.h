#pragma once
// The older, network-neutral ad layer. Its one live duty is the interstitial cool-down that
// paces the forced rain event; it never has an ad of its own, so its show requests answer
// false. Real ads go through VornAdsManager.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/loop/Clock.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/time/DateTime.h"

class AdsManager : public engine::Behaviour {
public:
    using AdCompleteCallback = std::function<void(bool success)>;

    static inline const std::string STRING_ADFAILEDMSG = "Video failed.";
    static inline const std::string STRING_ADSKIPPEDMSG =
        "You need to watch the video until the end to collect your bonus.";

    AdsManager();

    static AdsManager* Instance() { return _instance; }
    static bool IsInitialized() { return _instance != nullptr; }

    bool NeedInstantIV = false;
    std::string _rewardedAdUnit;
    std::string _interstitialAdUnit;
    std::string _bannerAdUnit;
    float PauseTimeToResetIS = 600;  // seconds of pause after which a resume restarts the cool-down

    // More than SecondsBetweenInterstitials × InterstitalTimingMultiplier seconds of local
    // time since the last interstitial (the arguments do not change the answer).
    bool IsInterstitialCooldownElapsed(const std::string& placement = {}, bool ignoreAvailability = false) const;
    void ResetInterstitialCoolDown(bool startOrResume);

    bool IsInterstitialAdAvailable() const { return false; }
    bool IsRewardedAdAvailable() const { return false; }
    // While one of this layer's own ads plays (none does in this game).
    bool IsInAd() const { return _isInRewarded || _isInInterstitial; }
    bool _isInRewarded = false;
    bool _isInInterstitial = false;

    void ShowRewarded(const std::string& placement, AdCompleteCallback callback);
    void ShowInterstitial(const std::string& placement, AdCompleteCallback callback, bool force = false,
                          std::optional<float> overrideDelay = {});

    // A message box standing in for an interstitial; closing it answers true. Nothing calls it.
    void ShowFakeInterstitial(AdCompleteCallback callback);
    void ShowErrorPopup(const std::string& message);

    // The ad network's answers, through AdsEventListener (nothing feeds it in this game).
    void AdComplete(const std::string& adUnitId);
    void AdsInitialized();
    // A failed load retries after a delay that doubles with each failure; any other request
    // cancels a pending retry and starts the delay over.
    void RequestRewardedVideo(bool afterError, bool forceReload);
    bool IsRewardedRetryPending() const { return static_cast<bool>(_rewardedReloadTween); }
    float RewardedRequestDelay() const { return _rewardedRequestDelay; }

    void PauseBanner();
    void ResumeBanner();
    int BannerPauseCount() const { return _bannerPauseCpt; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine ResetWhenInitialized();
    void AdCompletePartial(const std::string& adUnitId);
    void ReportRewardedMilestones();
    // Asks the ad network for a rewarded video; there is none behind this layer.
    void LoadRewardedVideo() {}
    double SecondsSinceLastAd() const;

    static inline AdsManager* _instance = nullptr;
    bool _initialized = false;  // set only when an ad module reports it is ready; none does here
    int _bannerPauseCpt = 0;
    engine::Clock::TimePoint _lastPause{};  // UTC
    engine::Clock::TimePoint _lastAdSeen;   // local clock
    int _lastAdLevel = 0;
    engine::DateTime _interstitialRequestTime;
    float interstitialRequestDelay = 0;
    static inline bool _bannerIsShown = false;
    float _rewardedRequestDelay = 2;
    engine::RoutineId _rewardedReloadTween;  // the pending retry, none when empty
    engine::RoutineId _adsCompleteTween;
    AdCompleteCallback _currentAdCallback;
    std::string _currentAdPlacement;
    std::optional<std::string> _currentAdUnit;
};
