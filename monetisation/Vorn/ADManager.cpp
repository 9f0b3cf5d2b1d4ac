/*
 * Opens and closes ads by placement name and routes the SDK's answers back to the callbacks
 * waiting under that name. OpenAd mutes the sound and registers callbacks before calling the SDK;
 * ReceiveMessage later passes the answer to VideoCallBack or AdStart, which remove the callbacks
 * and run them. Update brings the sound back if no result comes in time. Native ads take a second
 * path: a coroutine polls readiness, then the rectangle is measured, scaled to screen pixels and
 * sent. ysEnumDics holds the placements still being polled.
 */
#include "monetisation/Vorn/ADManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "monetisation/Vorn/ADAndroid.h"
#include "monetisation/Vorn/Sound.h"

namespace Vorn {

using engine::Log;

namespace {

// An empty string counts as blank too, since the search finds nothing in it.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// A pixel measure: truncated toward zero, and 0 for what is not a number.
int Pixels(float v) {
    // Converting a float outside int's range is undefined behaviour, so NaN, infinities and both
    // extremes are handled before the cast.
    if (!std::isfinite(v)) return 0;
    // The limit rounds up to 2147483648 as a float, hence >= rather than >.
    if (v >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

void ADManager::init() {
    // Public methods call init themselves, so repeated calls must keep the existing interface.
    if (mInterface) return;
    mInterface = std::make_unique<ADAndroid>();
    mInterface->init();
}

void ADManager::OpenAd(const std::string& adName, ADCallback callback, AdStartCallback startCallback) {
    Log::Info("ADManger OpenAd : " + adName);
    init();
    // The banner is always asked for; anything else only when the SDK has it.
    if (adName != "banner" && !IsAdReady(adName)) {
        // The refusal is delivered inside OpenAd, before it returns. Nothing was muted or
        // registered, and the start callback is dropped.
        if (callback) callback(ADResult::NotReady, nullptr);
        return;
    }
    if (callback) {
        // Sound that is paused already is not muted a second time.
        if (!Extend::Sound::IsPaused()) {
            Extend::Sound::audioListennerPause = false;
            Extend::Sound::SoundMute();
        }
        // Registered before the SDK is called, so an answer that arrives during that call finds
        // its callback.
        AddCallBackFun(adName, std::move(callback));
        _audioHeld = true;
        _audioHeldSince = engine::Time::UnscaledTimeDouble();
    }
    if (startCallback) AddPlayCallBackFun(adName, std::move(startCallback));
    // Without a result callback the ad opens with the sound untouched and no timeout running.
    mInterface->OpenAd(adName);
}

bool ADManager::IsAdReady(const std::string& adName) {
    init();
    return mInterface->IsAdReady(adName);
}

void ADManager::AddCallBackFun(const std::string& adName, ADCallback callback) {
    if (!callback) {
        Log::Error("AddCallBackFun callBackFun is null !");
        return;
    }
    callFunDt[adName].push_back(std::move(callback));
}

void ADManager::AddPlayCallBackFun(const std::string& adName, AdStartCallback callback) {
    if (!callback) {
        Log::Error("AddCallBackFun callBackFun is null !");
        return;
    }
    callOnShowFunDt[adName].push_back(std::move(callback));
}

void ADManager::VideoCallBack(const std::string& param) {
    Log::Info("ADManager param = " + param);
    const bool blank = IsBlank(param);
    // Text with five or more '#' is dropped before parsing. Callbacks stay registered, and held
    // sound waits for the timeout.
    if (!blank && std::count(param.begin(), param.end(), '#') + 1 > 5) return;
    // Blank text keeps this default record: its adResult of 1 gives Failed, and its adName is
    // empty.
    ADParam record;
    if (!blank) {
        auto read = ADParam::FromJson(param);
        if (!read) {
            Log::Warning("ADManger result ignored: not a result record");
            return;
        }
        record = std::move(*read);
    }
    const ADResult result = record.GetResult();
    auto it = callFunDt.find(record.adName);
    if (it == callFunDt.end()) {
        // The SDK finished an ad under another name: the screen is the game's again.
        ReleaseAudio();
        return;
    }
    // Taken out before the calls, so a callback that asks for the same placement again
    // registers for the next result.
    auto callbacks = std::move(it->second);
    callFunDt.erase(it);
    // Sound returns before the callbacks run, so one that opens another ad can mute it again
    // without that being undone here. It also runs when the timeout has already cleared
    // _audioHeld.
    Extend::Sound::SoundOpen();
    _audioHeld = false;
    // The record is a local, so callbacks must not keep the pointer after they return.
    for (auto& cb : callbacks) cb(result, &record);
}

void ADManager::AdStart(const std::string& param) {
    Log::Info("AdStart param = " + param);
    if (IsBlank(param)) return;
    auto hash = param.find('#');
    if (hash == std::string::npos) return;
    // The text is split at the first '#': "true#banner" gives playEnable true for "banner".
    // Anything but exactly "true" before it counts as false.
    const bool playEnable = param.compare(0, hash, "true") == 0;
    const std::string adName = param.substr(hash + 1);
    auto it = callOnShowFunDt.find(adName);
    if (it == callOnShowFunDt.end()) return;
    auto callbacks = std::move(it->second);
    callOnShowFunDt.erase(it);
    for (auto& cb : callbacks) cb(playEnable, adName);
}

bool ADManager::ReceiveMessage(std::string_view receiver, const std::string& text) {
    if (receiver == "VideoCallBack") VideoCallBack(text);
    else if (receiver == "AdStart") AdStart(text);
    else if (receiver == "AdClicked" || receiver == "MsgCallBack") {
        // Nothing in the game listens to clicks or message ads.
    } else return false;
    return true;
}

void ADManager::Update() {
    // Only the sound is given up: the callbacks stay registered, and a late result still reaches
    // them.
    if (_audioHeld && engine::Time::UnscaledTimeDouble() - _audioHeldSince > AudioHoldTimeout) {
        Log::Warningf("ADManger no ad result after {} s: sound restored", AudioHoldTimeout);
        ReleaseAudio();
    }
}

void ADManager::ReleaseAudio() {
    if (!_audioHeld) return;
    Extend::Sound::SoundOpen();
    _audioHeld = false;
}

void ADManager::OpenYsAd(const NativeAdRect& rect, const std::string& adName) {
    init();
    NativeAdRect r = rect;
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes. The ad is
    // still requested, with all measures 0.
    if (!(r.winWidth > 0) || !(r.winHeight > 0)) r = NativeAdRect{0, 0, 0, 0, 0, 0, rect.screenWidth, rect.screenHeight};
    Log::Infof("ConvertNativeParam: width:{} height:{} x:{} y:{} winWidth:{} winHeight:{}", r.width, r.height, r.x, r.y,
               r.winWidth, r.winHeight);
    Log::Infof("winSizeW:{} winSizeH:{}", r.winWidth, r.winHeight);
    int w = 0, h = 0, x = 0, y = 0;
    if (r.winWidth > 0 && r.winHeight > 0) {
        const float sx = static_cast<float>(r.screenWidth) / r.winWidth;
        const float sy = static_cast<float>(r.screenHeight) / r.winHeight;
        // A canvas 720 units wide on a 1080-pixel screen gives sx 1.5, so a width of 301 becomes
        // 451.5 and is sent as 451.
        w = Pixels(sx * r.width);
        h = Pixels(sy * r.height);
        x = Pixels(sx * r.x);
        y = Pixels(sy * r.y);
    }
    Log::Infof("openYsAd: w: {}  h:{}  x:{}  y:{}, {},{}", w, h, x, y, r.screenWidth, r.screenHeight);
    mInterface->OpenYsAd(adName, w, h, x, y);
}

void ADManager::OpenYsAd(const engine::RectTransform* rect, const std::string& adName) {
    OpenYsAd(Measure(rect), adName);
}

NativeAdRect ADManager::Measure(const engine::RectTransform* rect) {
    NativeAdRect r;
    r.screenWidth = engine::Screen::Width();
    r.screenHeight = engine::Screen::Height();
    engine::Canvas* canvas = rect ? engine::Canvas::Of(rect->gameObject()) : nullptr;
    engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    engine::RectTransform* rootRect = root ? root->rectTransform() : nullptr;
    if (!rootRect) return r;
    // The corners in the root canvas's own units, against its rectangle.
    const engine::Rect area = rootRect->GetRect();
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    for (int i = 0; i < 4; ++i) {
        // Taking the extremes of all four corners gives the enclosing upright box even when the
        // rectangle is rotated.
        const engine::Vector3 p = rootRect->transform()->InverseTransformPoint(corners[i]);
        xMin = i ? std::min(xMin, p.x) : p.x;
        xMax = i ? std::max(xMax, p.x) : p.x;
        yMin = i ? std::min(yMin, p.y) : p.y;
        yMax = i ? std::max(yMax, p.y) : p.y;
    }
    r.width = xMax - xMin;
    r.height = yMax - yMin;
    r.x = xMin - area.XMin();
    // Canvas y grows upward while the result counts down from the top: with the canvas top at 960
    // and the rectangle's top at 300, y is 660.
    r.y = area.YMax() - yMax;
    r.winWidth = area.width;
    r.winHeight = area.height;
    return r;
}

void ADManager::OpenYsAdWhenReady(engine::RectTransform* rect, const std::string& positionName) {
    if (ysEnumDics.count(positionName)) {
        Log::Warning("Don't open same positionName repeated!");
        return;
    }
    // The placeholder goes in before the coroutine starts, because a slot that is ready at once
    // erases its entry inside StartCoroutine. Storing the id unconditionally afterwards would
    // block that name from then on.
    ysEnumDics[positionName] = {};
    engine::RoutineId id = StartCoroutine(OpenWhenReady(engine::Ref<engine::RectTransform>(rect), positionName));
    // A slot that was ready at once is done already.
    if (auto it = ysEnumDics.find(positionName); it != ysEnumDics.end()) it->second = id;
}

// The parameters are taken by value because the coroutine outlives the caller's arguments; the Ref
// shows whether the rectangle still exists after the wait.
engine::Routine ADManager::OpenWhenReady(engine::Ref<engine::RectTransform> rect, std::string positionName) {
    while (!IsAdReady(positionName)) co_await engine::WaitForSeconds(1);
    Log::Info("ExecuteWhenAdReady callback");
    ysEnumDics.erase(positionName);
    if (!rect) {
        Log::Warningf("ADManger {}: its rectangle is gone, the ad is not opened", positionName);
        co_return;
    }
    OpenYsAd(rect.Get(), positionName);
}

void ADManager::CloseAd(const std::string& adName) {
    Log::Info("ADManger CloseAd : " + adName);
    init();
    if (auto it = ysEnumDics.find(adName); it != ysEnumDics.end()) {
        // Polling must stop first, or the ad could open after it was closed. The id may still be
        // the empty placeholder.
        if (it->second) StopCoroutine(it->second);
        ysEnumDics.erase(it);
    }
    mInterface->CloseAd(adName);
}

}  // namespace Vorn
