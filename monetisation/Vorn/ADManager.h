#pragma once
// Ads by placement name: opening, readiness, native placement over a rectangle, closing, and
// the SDK's answers, which arrive as messages to this object ("ADManager") and are handed to
// the callbacks registered per placement.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/MessageRouter.h"
#include "engine/loop/Routine.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/Vorn/ADBase.h"
#include "monetisation/Vorn/ADParam.h"
#include "monetisation/Vorn/MonoSingleton.h"
#include "monetisation/Vorn/NativeAdRect.h"

namespace Vorn {

class ADManager : public Extend::MonoSingleton<ADManager, ADBase>, public engine::IMessageReceiver {
public:
    // The record is null when the ad was refused before the SDK was asked.
    using ADCallback = std::function<void(ADResult result, const ADParam* param)>;
    using AdStartCallback = std::function<void(bool playEnable, const std::string& adName)>;

    static const char* SimpleName() { return "ADManager"; }
    // Seconds of real time after which the audio muted for an ad comes back although no
    // result arrived (the SDK lost it).
    static inline float AudioHoldTimeout = 120;

    std::map<std::string, std::vector<ADCallback>> callFunDt;
    std::map<std::string, std::vector<AdStartCallback>> callOnShowFunDt;
    std::map<std::string, engine::RoutineId> ysEnumDics;

    void init();

    void OpenAd(const std::string& adName, ADCallback callback = {}, AdStartCallback startCallback = {});
    bool IsAdReady(const std::string& adName);
    void OpenYsAd(const NativeAdRect& rect, const std::string& adName);
    void OpenYsAd(const engine::RectTransform* rect, const std::string& adName);
    // The rectangle is measured when the ad is ready, wherever it is by then (a popup may
    // still be opening when it asks); one that is gone by then opens nothing.
    void OpenYsAdWhenReady(engine::RectTransform* rect, const std::string& positionName);
    void CloseAd(const std::string& adName);

    // An interface rectangle in its root canvas's units: size, left edge and top edge from
    // the canvas's left and top, the canvas's size and the screen's pixels. Zeros (with the
    // screen's size) when it is on no canvas.
    static NativeAdRect Measure(const engine::RectTransform* rect);

    void AddCallBackFun(const std::string& adName, ADCallback callback);
    void AddPlayCallBackFun(const std::string& adName, AdStartCallback callback);

    // Receivers of the SDK's messages.
    void VideoCallBack(const std::string& param);
    void AdStart(const std::string& param);
    bool ReceiveMessage(std::string_view receiver, const std::string& text) override;

    void Update() override;

private:
    engine::Routine OpenWhenReady(engine::Ref<engine::RectTransform> rect, std::string positionName);
    void ReleaseAudio();

    bool _audioHeld = false;    // an ad with a callback muted the audio and has not answered
    double _audioHeldSince = 0;  // real time
};

}  // namespace Vorn
