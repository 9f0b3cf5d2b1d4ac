/*
 * Implements the SDK's core calls by forwarding each to the Java function of matching name through
 * AndroidBridge. Two local helpers split them by answer: Call discards it, Text returns it as a
 * string. Nothing is cached, so each getter crosses into Java again.
 */
#include "monetisation/Vorn/CoreAndroid.h"

#include "monetisation/Vorn/AndroidBridge.h"

namespace Vorn {

namespace {
// A Java null or a missing answer comes back as an empty string, so callers cannot tell it from a
// value that is really empty.
std::string Text(const char* fun, const engine::JavaArgs& args = {}) {
    return AndroidBridge::Instance().CallFun<std::string>(fun, args);
}
void Call(const char* fun, const engine::JavaArgs& args = {}) { AndroidBridge::Instance().CallFun(fun, args); }
}  // namespace

void CoreAndroid::OpenPrivacyPolicy() { Call("openPrivacyPolicy"); }
void CoreAndroid::OpenUserAgreementByWeb() { Call("openUserAgreementByWeb"); }
void CoreAndroid::OpenFeedback() { Call("openFeedback"); }
std::string CoreAndroid::GetChannel() { return Text("getChannel"); }
std::string CoreAndroid::GetPrjid() { return Text("getPrjid"); }
std::string CoreAndroid::GetAppid() { return Text("getAppid"); }
std::string CoreAndroid::GetLsn() { return Text("getLsn"); }
std::string CoreAndroid::GetCustomSwitch(const std::string& key) { return Text("getCustomSwitch", {key}); }
void CoreAndroid::OpenActivityWeb(const std::string& url, const std::string& title) { Call("openActivityWeb", {url, title}); }
// The argument is given a fixed 32-bit type.
void CoreAndroid::InitGameConfig(int version) { Call("initGameConfig", {std::int32_t{version}}); }
std::string CoreAndroid::GetConfigValue(const std::string& key) { return Text("getConfigValue", {key}); }
std::string CoreAndroid::getBuyUserId() { return Text("getBuyUserId"); }
std::string CoreAndroid::getConfigPavlonValue(const std::string& key) { return Text("getConfigPavlonValue", {key}); }

}  // namespace Vorn
