#pragma once
// Ads by placement name: opening, readiness, native placement over a rectangle, closing, and
// the SDK's answers, which arrive as messages to this object ("ADManager") and are handed to
// the callbacks registered per placement.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/device/MessageRouter.h"
#include "engine/loop/Routine.h"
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
    void OpenYsAdWhenReady(const NativeAdRect& rect, const std::string& positionName);
    void CloseAd(const std::string& adName);

    void AddCallBackFun(const std::string& adName, ADCallback callback);
    void AddPlayCallBackFun(const std::string& adName, AdStartCallback callback);

    // Receivers of the SDK's messages.
    void VideoCallBack(const std::string& param);
    void AdStart(const std::string& param);
    bool ReceiveMessage(std::string_view receiver, const std::string& text) override;

    void Update() override;

private:
    engine::Routine OpenWhenReady(NativeAdRect rect, std::string positionName);
    void ReleaseAudio();

    bool _audioHeld = false;    // an ad with a callback muted the audio and has not answered
    double _audioHeldSince = 0;  // real time
};

}  // namespace Vorn
