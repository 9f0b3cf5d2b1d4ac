/*
 * Answers questions about the skin catalogue by searching skinItems, which stays the one source;
 * the shop list is a copy made in Start. Unlock tests compare RVCountManager's counts with each
 * item's price, while UnlockSkin records ownership in the game save.
 */
#include "actors/SkinManager.h"

#include <algorithm>

#include "actors/PlayerController.h"
#include "core/FarmSave.h"
#include "core/GameController.h"
#include "monetisation/RVCountManager.h"
#include "monetisation/VornAdsManager.h"

void SkinManager::Start() {
    // Cleared first, so a second run would not list items twice.
    skinItems_skinShop.clear();
    for (const SkinItem& item : skinItems)
        if (item.skinType == SkinType::RV || item.skinType == SkinType::COMMON || item.skinType == SkinType::SIGN)
            skinItems_skinShop.push_back(item);
}

// The answer points into skinItems, so it must not be kept across a change of that list.
const SkinItem* SkinManager::GetSkinItem(std::string_view skinID) const {
    auto it = std::find_if(skinItems.begin(), skinItems.end(), [&](const SkinItem& s) { return s.prefabName == skinID; });
    return it == skinItems.end() ? nullptr : &*it;
}

// A coinAddValue of 0.25 gives 1.25 with its flag set; without flag or item the factor is 1.
void SkinManager::RefreshMultiplier(std::string_view skinID) {
    const SkinItem* item = GetSkinItem(skinID);
    _skinCoinMultiplier = item && item->isCoinAdd ? 1 + item->coinAddValue : 1;
    _skinBarnMultiplier = item && item->isCornAdd ? 1 + item->cornAddValue : 1;
}

void SkinManager::UnlockSkin(const SkinItem& skin, std::function<void()> callback) {
    if (auto save = GameController::GameSave()) save->UnlockSkin(skin.prefabName);
    // The reveal comes with the skin carousel; until then it ends at once.
    if (callback) callback();
}

void SkinManager::PutOnSkin(const SkinItem& skin) {
    GameController* game = GameController::Instance();
    if (PlayerController* player = game ? game->Player.Get() : nullptr) player->ChangeSkin(skin.prefabName);
    // Raised even when there is no player to dress.
    OnSkinChanged.Raise();
}

bool SkinManager::Watched(const SkinItem& item) {
    return RVCountManager::GetRVCount(VornAdsManager::pass_zozi, item.skinId) >= item.neededRVNum;
}

bool SkinManager::IsRVSkinUnlock(std::string_view name) const {
    auto it = std::find_if(skinItems.begin(), skinItems.end(),
                           [&](const SkinItem& s) { return s.skinType == SkinType::RV && s.prefabName == name; });
    // A name without an RV item counts as locked.
    return it != skinItems.end() && Watched(*it);
}

// Items of other kinds pass untested, so a catalogue without RV items answers true.
bool SkinManager::IsUnlockAllRVSkin() const {
    return std::all_of(skinItems.begin(), skinItems.end(),
                       [](const SkinItem& s) { return s.skinType != SkinType::RV || Watched(s); });
}
