#include "monetisation/Vorn/ADAndroid.h"

#include "monetisation/Vorn/AndroidBridge.h"

namespace Vorn {

// Turns ad requests into named calls on the SDK's Java side through the AndroidBridge singleton.
// It keeps no state; only the readiness query brings an answer back, and a missing answer reads as
// false.
void ADAndroid::OpenAd(const std::string& adName) { AndroidBridge::Instance().CallFun("openAd", {adName}); }

void ADAndroid::OpenYsAd(const std::string& adName, int width, int height, int x, int y) {
    // The SDK's native placement takes a trailing 1.
    AndroidBridge::Instance().CallFun("openYsAd", {adName, width, height, x, y, std::int32_t{1}});
}

void ADAndroid::CloseAd(const std::string& adName) { AndroidBridge::Instance().CallFun("closeAd", {adName}); }

bool ADAndroid::IsAdReady(const std::string& adName) {
    return AndroidBridge::Instance().CallFun<bool>("isAdReady", {adName});
}

}  // namespace Vorn
