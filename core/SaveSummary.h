#pragma once
// A panel that sums up a save: its kind and origin, play time, diamonds, skins bought and a
// card per world.
#include <string>
#include <vector>

#include "core/FarmSave.h"
#include "core/GenericGameSave.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "ui/WorldPicto.h"

class SaveSummary : public engine::Behaviour {
public:
    engine::Ref<engine::Text> SaveTypeText;
    engine::Ref<engine::Text> SaveInfoText;
    std::vector<engine::Ref<WorldPicto>> WorldPictos;  // one per world, in travel order
    engine::Ref<engine::Text> PlayTimeText;
    engine::Ref<engine::Text> HCText;
    engine::Ref<engine::Text> SkinsText;

    void Init(const std::string& saveType, const std::string& saveInfo, const GenericGameSave<FarmSave>& save);

    // "1h 2min" for 3725 s: whole hours, then the minutes within the hour.
    static std::string PlayTimeString(float seconds);
    // How much of a world's buyable land is bought, 0..100.
    static int CompletionPercent(int unlockedParcels, int lockedParcels);
};
