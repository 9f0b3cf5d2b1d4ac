#pragma once
// The SDK's ad side as the game reaches it.
#include <string>

namespace Vorn {

class ADBase {
public:
    virtual ~ADBase() = default;
    virtual void init() = 0;
    virtual void OpenAd(const std::string& adName) = 0;
    virtual void OpenYsAd(const std::string& adName, int width, int height, int x, int y) = 0;
    virtual void CloseAd(const std::string& adName) = 0;
    virtual bool IsAdReady(const std::string& adName) = 0;
};

}  // namespace Vorn
