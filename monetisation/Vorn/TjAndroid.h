#pragma once
#include "engine/device/JavaBridge.h"
#include "monetisation/Vorn/TjBase.h"

namespace Vorn {

class TjAndroid : public TjBase {
public:
    void init() override {}
    void TJCustomEvent(const std::string& eventId) override;
    void TJCustomEvent(const std::string& eventId, const std::string& label) override;
    void TJCustomEvent(const std::string& eventId, const TjAttributes& attributes) override;
    // The attributes as a java.util.HashMap, one put a pair.
    static engine::JavaMap DicToMap(const TjAttributes& attributes);
};

}  // namespace Vorn
