/*
 * Converts the SDK's ad result between JSON text and ADParam, and maps its raw numbers to the
 * game's enums. ADManager parses a message with FromJson, finds the callbacks by adName and passes
 * them GetResult along with the record.
 */
#include "monetisation/Vorn/ADParam.h"

#include "engine/json/Json.h"

namespace Vorn {

std::optional<ADParam> ADParam::FromJson(std::string_view text) {
    auto j = engine::ParseJson(text, "ADParam");
    if (!j) return std::nullopt;
    // Valid JSON such as a list or a bare number has no fields to read, so it is refused here.
    if (!j->is_object()) {
        engine::Log::Warningf("ADParam: not a record ({})", engine::JsonTypeName(*j));
        return std::nullopt;
    }
    ADParam p;
    engine::JsonRead(*j, "palatformName", p.palatformName, "ADParam");
    engine::JsonRead(*j, "msg", p.msg, "ADParam");
    engine::JsonRead(*j, "adName", p.adName, "ADParam");
    engine::JsonRead(*j, "adType", p.adType, "ADParam");
    engine::JsonRead(*j, "adResult", p.adResult, "ADParam");
    engine::JsonRead(*j, "code", p.code, "ADParam");
    engine::JsonRead(*j, "ecpm", p.ecpm, "ADParam");
    engine::JsonRead(*j, "isPlayAgain", p.isPlayAgain, "ADParam");
    engine::JsonRead(*j, "rewardStatus", p.rewardStatus, "ADParam");
    engine::JsonRead(*j, "tradeId", p.tradeId, "ADParam");
    engine::JsonRead(*j, "sid", p.sid, "ADParam");
    engine::JsonRead(*j, "openType", p.openType, "ADParam");
    engine::JsonRead(*j, "status", p.status, "ADParam");
    return p;
}

// Codes other than 0 and 1 give NotReady, so 2 and -1 do alike. A record without adResult keeps
// the default 1 and reads as Failed.
ADResult ADParam::GetResult() const {
    switch (adResult) {
        case 0: return ADResult::Success;
        case 1: return ADResult::Failed;
        default: return ADResult::NotReady;
    }
}

ADRewardStatus ADParam::GetRewardStatus() const {
    // The range check keeps the cast within the enum's values: 3 becomes Stage2, while 5 or -1
    // falls through to NoReward.
    if (rewardStatus >= 1 && rewardStatus <= 4) return static_cast<ADRewardStatus>(rewardStatus);
    return ADRewardStatus::NoReward;
}

std::string ADParam::ToString() const {
    engine::Json j = {{"palatformName", palatformName}, {"msg", msg},       {"adName", adName},
                      {"adType", adType},               {"adResult", adResult}, {"code", code},
                      {"ecpm", ecpm},                   {"isPlayAgain", isPlayAgain},
                      {"rewardStatus", rewardStatus},   {"tradeId", tradeId}, {"sid", sid},
                      {"openType", openType},           {"status", status}};
    return j.dump();
}

}  // namespace Vorn
