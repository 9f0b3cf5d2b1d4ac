/*
 * Fills the panel's texts and world cards from a loaded save. Init works from top to bottom and
 * tolerates gaps: an unset text, a missing card, a world with no save or an absent controller is
 * passed over or shown with zero values. The two static helpers turn raw numbers into display
 * values and touch no state.
 */
#include "core/SaveSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Rounding.h"
#include "world/WorldController.h"

namespace {
void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}
}  // namespace

std::string SaveSummary::PlayTimeString(float seconds) {
    // A damaged save may hold a negative or runaway time; show it as nothing or as a lot.
    double s = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
    // Rounds to whole seconds first, so 59.6 s becomes 60 and shows "0h 1min". The cap keeps the
    // cast below within the range of int64_t, which a large float could exceed.
    s = std::min(RoundHalfToEven(s), 1e15);
    const auto total = static_cast<std::int64_t>(s);
    return std::to_string(total / 3600) + "h " + std::to_string(total % 3600 / 60) + "min";
}

int SaveSummary::CompletionPercent(int unlockedParcels, int lockedParcels) {
    float ratio;
    if (lockedParcels > 0) ratio = static_cast<float>(unlockedParcels) / static_cast<float>(lockedParcels);
    else ratio = unlockedParcels > 0 ? 1.0f : 0.0f;  // a world with nothing to buy: no 0 ÷ 0
    // 5 against 20 gives 0.25 and so 25; 25 against 20 is held at 100.
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    // Halves go to the even number: 1 of 8 is 12.5 and shows 12, 3 of 8 is 37.5 and shows 38.
    return static_cast<int>(RoundHalfToEven(ratio * 100.0f));
}

void SaveSummary::Init(const std::string& saveType, const std::string& saveInfo,
                       const GenericGameSave<FarmSave>& save) {
    SetText(SaveTypeText, saveType);
    SetText(SaveInfoText, saveInfo);
    FarmSave* game = save.GameSave.get();
    // With no game record only the two texts above change; the others and the cards keep what they
    // showed.
    if (!game) return;

    // The size is made signed before the subtraction, so a list of one gives -1, shown as 0,
    // instead of wrapping round.
    const int skins = static_cast<int>(game->UnlockedSkins.size()) - 2;  // the two starting skins
    SetText(SkinsText, std::to_string(std::max(0, skins)));
    SetText(HCText, std::to_string(game->HCBalance));
    SetText(PlayTimeText, PlayTimeString(game->PlayTime));

    WorldController* wc = WorldController::Instance();
    for (size_t i = 0; i < WorldPictos.size(); ++i) {
        WorldPicto* card = WorldPictos[i].Get();
        if (!card) continue;
        const int index = static_cast<int>(i);
        std::shared_ptr<WorldSave> world = game->GetWorldSave(index, false);
        if (!world) {
            card->Init(index, false, 0, HugeNumber(0));
            continue;
        }
        // Stays 0 without a controller or a description for this world; the card then shows 100 if
        // any parcel is unlocked, otherwise 0.
        int locked = 0;
        if (wc && i < wc->WorldDescs.size()) locked = wc->WorldDescs[i].LockedParcels;
        card->Init(index, true, CompletionPercent(static_cast<int>(world->UnlockedParcels.size()), locked),
                   world->Balance);
    }
}
