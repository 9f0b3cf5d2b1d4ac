#pragma once
// The ad result record that the SDK sends as JSON, keyed by these field names (the SDK's
// own spelling, `palatformName` included).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "monetisation/Vorn/ADResult.h"
#include "monetisation/Vorn/ADRewardStatus.h"

namespace Vorn {

struct ADParam {
    std::string palatformName;
    std::string msg;
    std::string adName;  // the placement: callbacks are found by it
    std::string adType;
    std::int32_t adResult = 1;
    std::int32_t code = 0;
    std::int32_t ecpm = 0;
    std::int32_t isPlayAgain = 1;
    std::int32_t rewardStatus = 0;
    std::string tradeId;
    std::string sid;
    std::string openType;
    std::int32_t status = 0;

    // Reads a record; a missing key keeps its default. None (with a warning) when the text
    // is not a JSON object.
    static std::optional<ADParam> FromJson(std::string_view text);

    ADResult GetResult() const;
    const std::string& GetPositionName() const { return adName; }
    const std::string& GetAgentName() const { return palatformName; }
    std::int32_t GetEcpm() const { return ecpm; }
    const std::string& GetSid() const { return sid; }
    const std::string& GetOpenType() const { return openType; }
    const std::string& GetTradeId() const { return tradeId; }
    bool GetIsPlayAgain() const { return isPlayAgain == 0; }
    ADRewardStatus GetRewardStatus() const;
    std::string ToString() const;  // the record as JSON
};

}  // namespace Vorn
