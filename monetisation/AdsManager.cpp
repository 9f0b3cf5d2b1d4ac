/*
 * Keeps the time of the last ad and measures the interstitial cool-down from it, while
 * ShowRewarded and ShowInterstitial log the request and answer false. The cool-down restarts once
 * the game is initialised, after a long pause, and when AdComplete reports an ad. For a known ad
 * unit AdComplete also runs the stored callback, sends tracking, saves the game and, a moment
 * later, lowers the two in-ad flags that block new show requests. Console commands registered in
 * Awake drive the show methods by hand until OnDestroy removes them.
 */
#include "monetisation/AdsManager.h"

#include <fmt/chrono.h>

#include "core/DeferredCalls.h"
#include "core/GameManagerBase.h"
#include "ui/IdleUI.h"
#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "monetisation/TrackingManager.h"

using engine::Log;

namespace {
void LogCallback(bool result) { Log::Info(std::string("Callback: ") + (result ? "True" : "False")); }

// The game manager's pacing; its defaults while there is none.
float SecondsBetweenInterstitials() {
    GameManagerBase* game = GameManagerBase::Instance();
    return game ? game->SecondsBetweenInterstitials : 60.0f;
}
float InterstitalTimingMultiplier() {
    GameManagerBase* game = GameManagerBase::Instance();
    return game ? game->InterstitalTimingMultiplier : 1.0f;
}
int LevelForAds() {
    GameManagerBase* game = GameManagerBase::Instance();
    // Each step may be null early in the game's life; the level then counts as 0.
    auto root = game ? game->GetSave() : nullptr;
    auto save = root ? root->GetSave() : nullptr;
    return save ? save->LevelForAds() : 0;
}

std::string DateText(engine::Clock::TimePoint t) {
    // Floored to whole seconds, since %S can otherwise print the clock's fraction as well.
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", std::chrono::floor<std::chrono::seconds>(t));
}
}  // namespace

AdsManager::AdsManager() : _lastAdSeen(engine::Clock::LocalNow()) {}

void AdsManager::Awake() {
    _instance = this;
    // The commands capture this, so they are registered under one owner id that OnDestroy uses to
    // remove them before the object is gone.
    const auto owner = GetInstanceID();
    engine::Console::Register(owner, "TestRewarded", {}, [this](const engine::Console::Args&) {
        ShowRewarded("star", LogCallback);
    });
    engine::Console::Register(owner, "TestInterstitial", {}, [this](const engine::Console::Args&) {
        ShowInterstitial("star", LogCallback, false);
    });
    engine::Console::Register(owner, "TestInterstitial", {{"force", "bool", {}}}, [this](const engine::Console::Args& a) {
        ShowInterstitial("star", LogCallback, a[0] == "true" || a[0] == "True" || a[0] == "1");
    });
    engine::Console::Register(owner, "TestBanner", {}, [](const engine::Console::Args&) {});
    engine::Console::Register(owner, "DumpPlacementIds", {}, [](const engine::Console::Args&) {});
}

void AdsManager::Start() { StartCoroutine(ResetWhenInitialized()); }

void AdsManager::OnDestroy() {
    engine::Console::Unregister(GetInstanceID());
    if (_instance == this) _instance = nullptr;
}

engine::Routine AdsManager::ResetWhenInitialized() {
    while (!GameManagerBase::IsGameInitialized()) co_await engine::WaitForEndOfFrame();
    // Waiting for the game matters because the reset also records LevelForAds, which is 0 while
    // there is no save.
    ResetInterstitialCoolDown(true);
}

double AdsManager::SecondsSinceLastAd() const {
    // This is wall-clock time, so time the app spends suspended counts towards the cool-down.
    return std::chrono::duration<double>(engine::Clock::LocalNow() - _lastAdSeen).count();
}

bool AdsManager::IsInterstitialCooldownElapsed(const std::string&, bool) const {
    // The comparison is strict: with the defaults of 60 seconds and a multiplier of 1, exactly 60
    // seconds is still too early.
    return SecondsSinceLastAd() > SecondsBetweenInterstitials() * InterstitalTimingMultiplier();
}

void AdsManager::ResetInterstitialCoolDown(bool startOrResume) {
    _lastAdSeen = engine::Clock::LocalNow();
    // A completed ad passes false and keeps the old level, so the level difference in the log
    // counts from the last start or long pause.
    if (startOrResume) _lastAdLevel = LevelForAds();
}

void AdsManager::ShowRewarded(const std::string&, AdCompleteCallback callback) {
    // While the flag is up the request is dropped without an answer; the callback is not called.
    if (_isInRewarded) return;
    Log::Info("Show RV");
    if (callback) callback(false);
}

void AdsManager::ShowInterstitial(const std::string& placement, AdCompleteCallback callback, bool force,
                                  std::optional<float> overrideDelay) {
    if (_isInInterstitial) return;
    Log::Info("Show Interstitial : " + placement);
    GameManagerBase* game = GameManagerBase::Instance();
    auto root = game ? game->GetSave() : nullptr;
    if (root && root->ShowAds && game->ShouldISBeDisplayed(placement)) {
        // This delay leaves out the multiplier and only picks the log line below; the callback
        // gets false either way.
        const double delay = overrideDelay ? *overrideDelay : SecondsBetweenInterstitials();
        const double elapsed = SecondsSinceLastAd();
        Log::Infof(">>> Should show IS ? elpased : {}, _lastAdSeen : {} ({}), elapsedlevel : {}", elapsed,
                   DateText(_lastAdSeen), engine::Time::FrameCount(), LevelForAds() - _lastAdLevel);
        if (force || elapsed > delay) Log::Info("Interstitial not loaded");
        else Log::Info("Interstitial cooldown " + fmt::format("{:%H:%M:%S}", std::chrono::floor<std::chrono::seconds>(_lastAdSeen)));
    }
    if (callback) callback(false);
}

void AdsManager::PauseBanner() { ++_bannerPauseCpt; }

void AdsManager::ResumeBanner() {
    // Pauses nest, and a surplus resume is ignored, so the count stays at zero or above.
    if (_bannerPauseCpt > 0) --_bannerPauseCpt;
}

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        _lastPause = engine::Clock::UtcNow();
        return;
    }
    const double away = std::chrono::duration<double>(engine::Clock::UtcNow() - _lastPause).count();
    // With the default of 600, a return after 700 seconds restarts the cool-down and one after 500
    // does not. During an ad the pause may come from the ad itself, so it is not counted.
    if (_initialized && !IsInAd() && away > PauseTimeToResetIS) ResetInterstitialCoolDown(true);
}

void AdsManager::ShowFakeInterstitial(AdCompleteCallback callback) {
    IdleUI* ui = IdleUI::Instance();
    if (!ui) {
        Log::Warning("No interface shell for the stand-in interstitial");
        // Without an interface there is no box to close, so the callback is not called.
        return;
    }
    ui->ShowMessage("", "Interstitial Ad", "Ok", "", nullptr, [callback](bool) {
        if (callback) callback(true);
    });
}

void AdsManager::ShowErrorPopup(const std::string& message) {
    if (IdleUI* ui = IdleUI::Instance()) ui->ShowMessage("", message, "Ok", "", nullptr, nullptr);
    else Log::Warning("No interface shell for the ad error: " + message);
}

void AdsManager::AdComplete(const std::string& adUnitId) {
    // The partial step goes first, so the game manager hears of the ad after the callback has run.
    // It is told even when no current ad unit was set.
    AdCompletePartial(adUnitId);
    if (GameManagerBase* game = GameManagerBase::Instance()) game->OnAdCompleted(adUnitId);
}

void AdsManager::AdCompletePartial(const std::string& adUnitId) {
    Log::Info("Ad complete");
    // Comes before the check for an ad unit, so even an unexpected report restarts the cool-down.
    ResetInterstitialCoolDown(false);
    if (!_currentAdUnit) {
        Log::Warning("Current Ad unit is missing");
        return;
    }
    Log::Info("Ad unit " + *_currentAdUnit);
    // Runs before SaveGame, so what the callback changes in the save can go into that write.
    if (_currentAdCallback) _currentAdCallback(true);

    const bool rewarded = adUnitId == _rewardedAdUnit;
    const TrackingManager::Dimensions placement{{"placement", _currentAdPlacement}};
    // Facebook, Firebase and the attribution network.
    const auto allChannels = static_cast<TrackingChannel>(7);
    if (rewarded) {
        TrackingManager::LogAppEvent("ad_rewarded_shown", std::nullopt, placement, allChannels);
        ReportRewardedMilestones();
        Log::Info("Rewarded not ready anymore");
    } else {
        TrackingManager::LogAppEvent("ad_interstitial_shown", std::nullopt, placement, allChannels);
    }

    GameManagerBase* game = GameManagerBase::Instance();
    if (game) game->SaveGame();
    if (rewarded) RequestRewardedVideo(false, false);
    _currentAdPlacement.clear();
    _currentAdUnit.reset();
    _currentAdCallback = nullptr;
    // The in-ad flags stay up for another quarter second, which blocks new requests and the pause
    // reset meanwhile. An older timer is stopped first so that it cannot lower them early.
    if (_adsCompleteTween) StopCoroutine(_adsCompleteTween);
    _adsCompleteTween = DeferredCalls::InvokeAfter(this, 0.25f, [this] {
        _adsCompleteTween = {};
        _isInRewarded = false;
        _isInInterstitial = false;
    });
}

void AdsManager::ReportRewardedMilestones() {
    GameManagerBase* game = GameManagerBase::Instance();
    std::shared_ptr<GenericSaveBase> save = game ? game->GetSave() : nullptr;
    if (!save) return;
    // Counted before the comparisons, so the tenth video gives 10. Equality makes each milestone
    // fire only as the count reaches it: a tenth video after 50 hours sends nothing, and neither
    // does the eleventh.
    const int seen = ++save->RewardedAdSeen;
    const double hours = (engine::DateTime::UtcNow() - save->InstallTime).TotalHours();
    if (seen == 10 && hours <= 48) TrackingManager::LogAppEvent("10th_rv_first_48h ");
    if (seen == 15 && hours <= 72) TrackingManager::LogAppEvent("15th_rv_first_72h");
    if (seen == 20) TrackingManager::LogAppEvent("20th_rewarded");
    if (seen == 30) TrackingManager::LogAppEvent("30th_rewarded");
}

void AdsManager::AdsInitialized() {
    _initialized = true;
    RequestRewardedVideo(false, false);
}

// Failures in a row wait 2, 4, then 8 seconds. A failure reported while a retry is pending changes
// nothing, and an ordinary request loads at once and sets the delay back to 2.
void AdsManager::RequestRewardedVideo(bool afterError, bool forceReload) {
    if (_rewardedReloadTween) {
        if (afterError) return;
        StopCoroutine(_rewardedReloadTween);
        _rewardedReloadTween = {};
    } else if (afterError) {
        _rewardedReloadTween = DeferredCalls::InvokeAfter(this, _rewardedRequestDelay, [this] {
            // Cleared before loading, so that another failure can schedule the next retry instead
            // of finding this one still pending.
            _rewardedReloadTween = {};
            LoadRewardedVideo();
        });
        _rewardedRequestDelay *= 2;
        return;
    }
    _rewardedRequestDelay = 2;
    LoadRewardedVideo();
}
