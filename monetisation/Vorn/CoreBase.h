#pragma once
// The SDK's core side as the game reaches it: store channel, ids, switches, the remote game
// configuration and the SDK's own pages.
#include <string>

namespace Vorn {

class CoreBase {
public:
    virtual ~CoreBase() = default;
    virtual void init() = 0;
    virtual void OpenPrivacyPolicy() = 0;
    virtual void OpenUserAgreementByWeb() = 0;
    virtual void OpenFeedback() = 0;
    virtual std::string GetChannel() = 0;
    virtual std::string GetPrjid() = 0;
    virtual std::string GetAppid() = 0;
    virtual std::string GetLsn() = 0;
    virtual std::string GetCustomSwitch(const std::string& key) = 0;
    virtual void OpenActivityWeb(const std::string& url, const std::string& title) = 0;
    virtual void InitGameConfig(int version) = 0;
    virtual std::string GetConfigValue(const std::string& key) = 0;
    virtual std::string getBuyUserId() = 0;
    virtual std::string getConfigPavlonValue(const std::string& key) = 0;
};

}  // namespace Vorn
