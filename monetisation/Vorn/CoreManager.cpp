/*
 * Answers the game's questions about the SDK by passing each call to a CoreAndroid object made on
 * first use. The game configuration takes a second path: InitGameConfig sends the request, and its
 * answer comes back through ReceiveMessage to the stored callback. Set getGameConfigCallFun before
 * InitGameConfig, or the answer may find nobody to tell.
 */
#include "monetisation/Vorn/CoreManager.h"

#include "monetisation/Vorn/CoreAndroid.h"

namespace Vorn {

void CoreManager::init() {
    // Instance(), Awake() and Platform() all come through here, so a repeated call must keep the
    // existing interface.
    if (mInterface) return;
    mInterface = std::make_unique<CoreAndroid>();
    mInterface->init();
}

CoreBase& CoreManager::Platform() {
    init();
    return *mInterface;
}

void CoreManager::OpenPrivacyPolicy() { Platform().OpenPrivacyPolicy(); }
void CoreManager::OpenUserAgreementByWeb() { Platform().OpenUserAgreementByWeb(); }
void CoreManager::OpenFeedback() { Platform().OpenFeedback(); }
std::string CoreManager::GetChannel() { return Platform().GetChannel(); }
std::string CoreManager::GetPrjid() { return Platform().GetPrjid(); }
std::string CoreManager::GetAppid() { return Platform().GetAppid(); }
std::string CoreManager::GetLsn() { return Platform().GetLsn(); }
std::string CoreManager::GetCustomSwitch(const std::string& key) { return Platform().GetCustomSwitch(key); }
void CoreManager::OpenActivityWeb(const std::string& url, const std::string& title) { Platform().OpenActivityWeb(url, title); }
void CoreManager::InitGameConfig(int version) { Platform().InitGameConfig(version); }
std::string CoreManager::GetConfigValue(const std::string& key) { return Platform().GetConfigValue(key); }
std::string CoreManager::GetBuyUserId() { return Platform().getBuyUserId(); }
std::string CoreManager::getConfigPavlonValue(const std::string& key) { return Platform().getConfigPavlonValue(key); }

void CoreManager::GetGameConfigCallBack(const std::string& result) {
    // Only the exact text "0" means success; "1" or an empty text counts as failure.
    const bool success = result == "0";
    // One answer serves one registration.
    GameConfigCallback callback = std::move(getGameConfigCallFun);
    // Emptied before the call, so that a callback which registers a new one does not lose it.
    getGameConfigCallFun = nullptr;
    if (callback) callback(success);
}

bool CoreManager::ReceiveMessage(std::string_view receiver, const std::string& text) {
    if (receiver != "GetGameConfigCallBack") return false;
    GetGameConfigCallBack(text);
    return true;
}

}  // namespace Vorn
