/*
 * Declares the Android implementation of ADBase, which ADManager creates on first use and holds
 * through the base interface.
 */
#pragma once
#include "monetisation/Vorn/ADBase.h"

namespace Vorn {

class ADAndroid : public ADBase {
public:
    // Nothing to prepare here.
    void init() override {}
    void OpenAd(const std::string& adName) override;
    void OpenYsAd(const std::string& adName, int width, int height, int x, int y) override;
    void CloseAd(const std::string& adName) override;
    bool IsAdReady(const std::string& adName) override;
};

}  // namespace Vorn
