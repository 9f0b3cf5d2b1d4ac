/*
 * Describes one catalogue entry as a plain record, together with the codec that maps its members
 * to named fields. SkinManager and VehicleManager hold lists of these records and read the bonuses
 * from them.
 */
#pragma once
// One item of the skin or vehicle catalogue: what the shop card shows, how many videos unlock
// it, the skin it wears and its bonuses.
#include <memory>
#include <string>

#include "engine/reflect/RecordCodec.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/Sprite.h"

// The numbers are set by hand, 1 left out, so a new kind can be added without shifting the others.
enum class SkinType : int { RV = 0, COMMON = 2, SIGN = 3 };

struct SkinItem {
    int skinId = 0;
    int currentRVNum = 0;
    // Both managers compare it with RVCountManager's count: with 3 here, the third video reaches
    // it.
    int neededRVNum = 0;
    bool isDefaultUnlock = false;
    std::string name;
    // The skin id a human wears.
    std::string prefabName;
    std::string desc;
    std::shared_ptr<engine::Sprite> icon;
    // A flag switches on the value after it: coinAddValue 0.5 counts as 1.5 times when set, and is
    // ignored otherwise.
    bool isCoinAdd = false;
    float coinAddValue = 0;
    bool isCornAdd = false;
    float cornAddValue = 0;
    bool isAddMoveSpeed = false;
    // Used whole as the bike's speed multiplier, unlike the two bonuses above, which are added to
    // 1.
    float moveSpeedValue = 0;
    ::SkinType skinType = ::SkinType::RV;
    std::string productIdFromServer;
};

template <>
struct engine::FieldCodec<SkinItem, void> : engine::RecordFieldCodec<SkinItem> {
    static const auto& Form() {
        using S = SkinItem;
        // Built once, on the first call, then shared.
        static const RecordCodec form(
            "SkinItem", "a catalogue item", RecordField{"skinId", &S::skinId},
            RecordField{"currentRVNum", &S::currentRVNum}, RecordField{"neededRVNum", &S::neededRVNum},
            RecordField{"isDefaultUnlock", &S::isDefaultUnlock}, RecordField{"name", &S::name},
            RecordField{"prefabName", &S::prefabName}, RecordField{"desc", &S::desc}, RecordField{"icon", &S::icon},
            RecordField{"isCoinAdd", &S::isCoinAdd}, RecordField{"coinAddValue", &S::coinAddValue},
            RecordField{"isCornAdd", &S::isCornAdd}, RecordField{"cornAddValue", &S::cornAddValue},
            RecordField{"isAddMoveSpeed", &S::isAddMoveSpeed}, RecordField{"moveSpeedValue", &S::moveSpeedValue},
            RecordField{"skinType", &S::skinType}, RecordField{"productIdFromServer", &S::productIdFromServer});
        return form;
    }
};
