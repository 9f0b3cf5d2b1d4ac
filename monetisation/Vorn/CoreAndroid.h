/*
 * Declares the Android implementation of CoreBase, whose methods are forwarded to the SDK's Java
 * side and hold no state of their own.
 */
#pragma once
#include "monetisation/Vorn/CoreBase.h"

namespace Vorn {

class CoreAndroid : public CoreBase {
public:
    // Needs no set-up, as the bridge singleton finds its Java class and activity itself.
    void init() override {}
    void OpenPrivacyPolicy() override;
    void OpenUserAgreementByWeb() override;
    void OpenFeedback() override;
    std::string GetChannel() override;
    std::string GetPrjid() override;
    std::string GetAppid() override;
    std::string GetLsn() override;
    std::string GetCustomSwitch(const std::string& key) override;
    void OpenActivityWeb(const std::string& url, const std::string& title) override;
    void InitGameConfig(int version) override;
    std::string GetConfigValue(const std::string& key) override;
    std::string getBuyUserId() override;
    std::string getConfigPavlonValue(const std::string& key) override;
};

}  // namespace Vorn
