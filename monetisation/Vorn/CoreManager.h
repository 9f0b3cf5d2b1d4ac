#pragma once
// The SDK's store channel, ids, switches and remote game configuration. The configuration's
// answer arrives as a message to this object ("CoreManager").
#include <functional>
#include <string>

#include "engine/device/MessageRouter.h"
#include "monetisation/Vorn/CoreBase.h"
#include "monetisation/Vorn/MonoSingleton.h"

namespace Vorn {

class CoreManager : public Extend::MonoSingleton<CoreManager, CoreBase>, public engine::IMessageReceiver {
public:
    using GameConfigCallback = std::function<void(bool result)>;

    static const char* SimpleName() { return "CoreManager"; }

    // One slot: assigned before each configuration request; the last assignment wins.
    GameConfigCallback getGameConfigCallFun;

    void init();

    void OpenPrivacyPolicy();
    void OpenUserAgreementByWeb();
    void OpenFeedback();
    // Texts as the SDK gives them, asked anew each time.
    std::string GetChannel();
    std::string GetPrjid();
    std::string GetAppid();
    std::string GetLsn();
    std::string GetCustomSwitch(const std::string& key);
    void OpenActivityWeb(const std::string& url, const std::string& title);
    void InitGameConfig(int version);
    std::string GetConfigValue(const std::string& key);
    std::string GetBuyUserId();
    std::string getConfigPavlonValue(const std::string& key);

    void GetGameConfigCallBack(const std::string& result);
    bool ReceiveMessage(std::string_view receiver, const std::string& text) override;

private:
    CoreBase& Platform();
};

}  // namespace Vorn
