/*
 * Decides whether an ad may be asked for and passes the request to ADManager, with the outcome
 * coming back in a callback. Rewarded videos go through a readiness cache, rvReadyDic, which
 * Update ages and each finished video resets. Start also requests the remote configuration, whose
 * answer sets the interstitial interval and the video counts in IAPHandler, and runs a coroutine
 * that asks for the icon switch. Most of the state is static, so it outlives the scene component.
 */
#include "monetisation/VornAdsManager.h"

#include <array>
#include <charconv>
#include <optional>

#include "core/DeferredCalls.h"
#include "core/FarmSave.h"
#include "core/GameManager.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "monetisation/GiftTimeCount.h"
#include "monetisation/HongbaoCtrl.h"
#include "monetisation/IAPHandler.h"
#include "monetisation/Vorn/ADManager.h"
#include "monetisation/Vorn/CoreManager.h"
#include "monetisation/Vorn/TjManager.h"
#include "tools/DebugOptions.h"

using engine::Log;

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The projects whose builds count as test builds.
constexpr std::array<const char*, 5> kTestProjects = {"pf-test-1", "pf-test-2", "pf-test-3", "pf-test-4", "pf-test-5"};

// A whole number as the configuration writes it: blanks around, an optional sign, digits.
std::optional<int> ParseInt(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r\n");
    size_t e = text.find_last_not_of(" \t\r\n");
    // A text that is empty or all blanks stops here, before b and e are used as offsets.
    if (b == std::string::npos) return std::nullopt;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    // std::from_chars takes a minus sign but not a plus, so the plus is stepped over.
    if (*first == '+') ++first;
    int value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be used up: " 12 " gives 12, while "12a" and a number too large for int
    // give nothing.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return value;
}

std::string Channel() { return Vorn::CoreManager::Instance()->GetChannel(); }

// The free-rain product: no banner, native rectangle or interstitial while it is owned.
bool FreeRain() {
    auto save = GameManager<FarmSave>::GameSave();
    // Without a loaded save the product counts as not owned.
    return save && save->FreeRain;
}

}  // namespace

void VornAdsManager::Awake() { _instance = this; }

void VornAdsManager::OnDestroy() {
    // A newer component may already have taken the slot in Awake; its pointer must stay.
    if (_instance == this) _instance = nullptr;
}

void VornAdsManager::Start() {
    engine::Application::SetTargetFrameRate(60);
    DeferredCalls::InvokeAfter(this, 1.0f, [] { showBanner(); });
    GetGameParamInfo();
    StartCoroutine(IconSwitch());
    Log::Infof("Store channel: '{}'", Channel());
    // Raised here whether or not the configuration has come; ApplyGameConfig raises it again on
    // success.
    OnConfigRefreshed.Invoke();
}

void VornAdsManager::Update() {
    const float dt = engine::Time::DeltaTime();
    // Only placements that have been queried before have an entry to age.
    for (auto& [place, entry] : rvReadyDic) entry.curRvCheckTime += dt;
}

bool VornAdsManager::AdsOff() { return IsSucaiChannel() || IsCommonChannel() || DebugOptions::NoAds(); }

bool VornAdsManager::isRewardedAvailableImmediately(const std::string& place) {
    // Without ads every placement reports ready, so offers stay open and showRewarded grants them
    // at once.
    if (AdsOff()) return true;
    const bool ready = Vorn::ADManager::Instance()->IsAdReady(place);
    Log::Info("广告是否准备好：" + place + "," + TrueFalse(ready));
    return ready;
}

bool VornAdsManager::isRewardedAvailableImmediately_withEvent(const std::string& place) {
    if (AdsOff()) return true;
    const bool ready = Vorn::ADManager::Instance()->IsAdReady(place);
    Log::Info("广告是否准备好：" + place + "," + TrueFalse(ready));
    // Sent on each call that finds an ad ready, with the placement as the event's label.
    if (ready) Vorn::TjManager::Instance()->TJCustomEvent("ad_video_ready", place);
    return ready;
}

// Answers from the cache where it can. A "ready" is kept until a video's result resets it, while a
// "not ready" is asked again once more than rvCheckReadyStep seconds have passed. With the step at
// 1, a refusal aged 1.0 still stands and one aged 1.02 goes back to the SDK.
bool VornAdsManager::isRewardedAvailable(const std::string& place) {
    auto it = rvReadyDic.find(place);
    if (it == rvReadyDic.end()) {
        const bool ready = isRewardedAvailableImmediately(place);
        rvReadyDic[place] = {0, ready};
        return ready;
    }
    RVCheckReadyData& entry = it->second;
    if (!entry.isReady && entry.curRvCheckTime > rvCheckReadyStep) {
        entry.isReady = isRewardedAvailableImmediately(place);
        entry.curRvCheckTime = 0;
    }
    return entry.isReady;
}

void VornAdsManager::showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback) {
    if (AdsOff()) {
        if (onCloseCallback) onCloseCallback(true);
        return;
    }
    if (!isRewardedAvailable(place)) {
        Log::Info("准备打开视频 视频没有准备好" + place);
        return;
    }
    Log::Info("准备打开视频" + place);
    // Place and callback are captured by value, since the result may come after showRewarded has
    // returned.
    auto onResult = [place, onCloseCallback](Vorn::ADResult result, const Vorn::ADParam*) {
        Log::Info(std::string("打开视频") + (result == Vorn::ADResult::Success ? "成功" : "失败"));
        // After a video, and after the SDK turned out to have none (the cached answer had
        // gone stale), the placement is asked again on the next query a frame later.
        if (result == Vorn::ADResult::Success || result == Vorn::ADResult::NotReady)
            if (auto it = rvReadyDic.find(place); it != rvReadyDic.end()) it->second = {rvCheckReadyStep, false};
        if (onCloseCallback) onCloseCallback(result == Vorn::ADResult::Success);
        // Follows every result, failed ones included, and comes after the reward callback;
        // showInterstitial still applies its own conditions.
        showInterstitial(activity_fail);
    };
    Vorn::ADManager::Instance()->OpenAd(place, onResult);
}

bool VornAdsManager::showInterstitial(const std::string& place, std::function<void(bool)>) {
    if (FreeRain() || AdsOff()) return false;
    Log::Info("准备打开插屏" + place);
    Vorn::ADManager::Instance()->OpenAd(place, [place](Vorn::ADResult result, const Vorn::ADParam*) {
        // Leaving the game and the extra win do not touch the gift mode, nor does an ad that
        // failed.
        if (result == Vorn::ADResult::Success && place != exit_game && place != extra_win) GiftTimeCount::SetGiftMode(1);
    });
    // Tells that the request was made, not that an ad appeared.
    return true;
}

void VornAdsManager::showBanner() {
    if (FreeRain()) return;
    Vorn::ADManager::Instance()->OpenAd("banner");
}

void VornAdsManager::hideBanner() { Vorn::ADManager::Instance()->CloseAd("banner"); }

void VornAdsManager::showOriginAds() {
    if (FreeRain()) return;
    // The reference may be empty, and then nothing is shown.
    if (OriginAdsRect* rect = originAds.Get()) rect->ShowAds();
}

void VornAdsManager::hideOriginAds() { OriginAdsRect::HideAds(); }

void VornAdsManager::OnShowRewardedVideoBtn(const std::string& tag) {
    if (tag.empty()) return;
    // Same event name as in isRewardedAvailableImmediately_withEvent, but the placement travels as
    // the attribute ad_pos instead of a label.
    Vorn::TjManager::Instance()->TJCustomEvent("ad_video_ready", Vorn::TjAttributes{{"ad_pos", tag}});
}

void VornAdsManager::GetGameParamInfo() {
    auto* core = Vorn::CoreManager::Instance();
    // Registered before the request goes out, so that even an immediate answer finds it.
    core->getGameConfigCallFun = [](bool result) { ApplyGameConfig(result); };
    core->InitGameConfig(1);
}

// Takes the configuration's answer: logs the five values, stores the usable ones, then tells
// HongbaoCtrl and the listeners. On failure the stored numbers stay as they were.
void VornAdsManager::ApplyGameConfig(bool result) {
    auto* core = Vorn::CoreManager::Instance();
    Log::Info(std::string("GetGameParamInfo,result: ") + TrueFalse(result) + ",jy:" + core->GetConfigValue("jy") +
              ",tz:" + core->GetConfigValue("tz") + ",dog:" + core->GetConfigValue("dog") +
              ",cat:" + core->GetConfigValue("cat") + ",house:" + core->GetConfigValue("house"));
    if (result) {
        // In order; the first value that is not a usable count stops the ones after it.
        // A count below 1 would make the interstitial pacing or a product price meaningless.
        struct Key {
            const char* name;
            std::function<void(int)> store;
        };
        const Key keys[] = {
            {"jy",
             [](int v) {
                 // Without a game manager the interval is dropped, but the loop still goes on to
                 // the next key.
                 if (GameManagerBase* game = GameManagerBase::Instance())
                     game->SecondsBetweenInterstitials = static_cast<float>(v);
             }},
            {"tz", [](int v) { IAPHandler::tzRVNum = v; }},
            {"dog", [](int v) { IAPHandler::dogRVNum = v; }},
            {"cat", [](int v) { IAPHandler::catRVNum = v; }},
            {"house", [](int v) { IAPHandler::houseRVNum = v; }},
        };
        for (const Key& key : keys) {
            auto value = ParseInt(core->GetConfigValue(key.name));
            // With jy "30", tz "x" and dog "2", the interval becomes 30 and the loop ends at tz,
            // so dog, cat and house keep their earlier values.
            if (!value) break;
            if (*value < 1) {
                Log::Warningf("GetGameParamInfo: {} = {} refused", key.name, *value);
                break;
            }
            key.store(*value);
        }
    }
    // Told of failure as well as success, unlike the listeners below.
    CheckHongbao(result);
    if (result) OnConfigRefreshed.Invoke();
}

void VornAdsManager::CheckHongbao(bool configArrived) {
    if (IsOpposdChannel()) HongbaoCtrl::CheckShowHongbao(configArrived);
}

engine::Routine VornAdsManager::IconSwitch() {
    co_await engine::NextFrame();
    // Counting from 0 with RequestTimes at 3, this allows four attempts, with three seconds after
    // each failed one. The counter is static: a later component goes on from where it stood, and
    // once it is used up the loop is skipped.
    while (CurRequsetTimes <= RequestTimes) {
        ++CurRequsetTimes;
        const std::string answer = Vorn::CoreManager::Instance()->GetCustomSwitch("vlogo");
        // Anything else, an empty text included, counts as no answer yet and is tried again.
        if (answer == "0" || answer == "1") {
            showADIcon = answer == "1";
            break;
        }
        Log::Error("视频图标 获取失败" + std::to_string(CurRequsetTimes));
        co_await engine::WaitForSeconds(3);
    }
    Log::Info(std::string("视频图标开关:") + TrueFalse(showADIcon));
    // Raised after failure too; showADIcon then keeps the value it had, true from the start.
    OnGetADIconSwitch.Invoke();
}

bool VornAdsManager::IsSucaiChannel() { return Channel() == "sucai"; }
bool VornAdsManager::IsCommonChannel() { return Channel() == "common"; }
bool VornAdsManager::IsOppoChannel() {
    // Read once, so the comparisons share one answer from the SDK.
    const std::string c = Channel();
    return c == "oppo" || c == "oppo2" || c == "oppoml";
}
// A channel of its own: IsOppoChannel does not cover "opposd".
bool VornAdsManager::IsOpposdChannel() { return Channel() == "opposd"; }
bool VornAdsManager::IsVivoChannel() { return Channel() == "vivo"; }
bool VornAdsManager::Is4399Channel() { return Channel() == "ad4399"; }
bool VornAdsManager::IsVivomlChannel() { return Channel() == "vivoml"; }
bool VornAdsManager::IsHuaweiChannel() { return Channel() == "huawei"; }
bool VornAdsManager::IsMeizuChannel() { return Channel() == "meizu"; }
bool VornAdsManager::IsXiaoMiChannel() {
    const std::string c = Channel();
    return c == "xiaomily" || c == "xiaomi";
}

bool VornAdsManager::IsTest() {
    const std::string prjid = Vorn::CoreManager::Instance()->GetPrjid();
    for (const char* id : kTestProjects)
        if (prjid == id) return true;
    return IsSucaiChannel();
}

// Leaves _instance alone, which belongs to Awake and OnDestroy, and the values already handed to
// other classes.
void VornAdsManager::ResetState() {
    showADIcon = true;
    OnGetADIconSwitch.Clear();
    OnConfigRefreshed.Clear();
    rvCheckReadyStep = 1.0f;
    rvReadyDic.clear();
    RequestTimes = 3;
    CurRequsetTimes = 0;
}
