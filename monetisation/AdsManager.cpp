#include "monetisation/AdsManager.h"

#include <fmt/chrono.h>

#include "core/GameManagerBase.h"

#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"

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
    auto root = game ? game->GetSave() : nullptr;
    auto save = root ? root->GetSave() : nullptr;
    return save ? save->LevelForAds() : 0;
}

std::string DateText(engine::Clock::TimePoint t) {
    return fmt::format("{:%Y-%m-%d %H:%M:%S}", std::chrono::floor<std::chrono::seconds>(t));
}
}  // namespace

AdsManager::AdsManager() : _lastAdSeen(engine::Clock::LocalNow()) {}

void AdsManager::Awake() {
    _instance = this;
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
    ResetInterstitialCoolDown(true);
}

double AdsManager::SecondsSinceLastAd() const {
    return std::chrono::duration<double>(engine::Clock::LocalNow() - _lastAdSeen).count();
}

bool AdsManager::IsInterstitialCooldownElapsed(const std::string&, bool) const {
    return SecondsSinceLastAd() > SecondsBetweenInterstitials() * InterstitalTimingMultiplier();
}

void AdsManager::ResetInterstitialCoolDown(bool startOrResume) {
    _lastAdSeen = engine::Clock::LocalNow();
    if (startOrResume) _lastAdLevel = LevelForAds();
}

void AdsManager::ShowRewarded(const std::string&, AdCompleteCallback callback) {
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
    if (_bannerPauseCpt > 0) --_bannerPauseCpt;
}

void AdsManager::OnApplicationPause(bool paused) {
    if (paused) {
        _lastPause = engine::Clock::UtcNow();
        return;
    }
    const double away = std::chrono::duration<double>(engine::Clock::UtcNow() - _lastPause).count();
    if (_initialized && !IsInAd() && away > PauseTimeToResetIS) ResetInterstitialCoolDown(true);
}
