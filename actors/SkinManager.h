#pragma once
// The skin shop's catalogue: which catalogue skins videos unlocked, unlocking and wearing skins
// for the player, and the worn skin's coin and barn bonuses.
#include <functional>
#include <string_view>
#include <vector>

#include "actors/SkinItem.h"
#include "core/SubscriberEvent.h"
#include "engine/scene/Component.h"

class SkinManager : public engine::Behaviour {
public:
    // Raised after the player put on a catalogue skin.
    static inline SubscriberEvent<> OnSkinChanged;

    std::vector<SkinItem> skinItems;
    // The items of the kinds RV, COMMON and SIGN, in catalogue order (built at start).
    std::vector<SkinItem> skinItems_skinShop;

    static SkinManager* instance() { return _instance; }

    float SkinCoinMultiplier() const { return _skinCoinMultiplier; }
    float SkinBarnMultiplier() const { return _skinBarnMultiplier; }

    // The first catalogue item wearing that skin, or none.
    const SkinItem* GetSkinItem(std::string_view skinID) const;
    bool IsInCatalogue(std::string_view skinID) const { return GetSkinItem(skinID) != nullptr; }
    // The worn skin's bonuses; 1 and 1 for a skin outside the catalogue.
    void RefreshMultiplier(std::string_view skinID);
    // Recorded as owned and worn, then revealed; `callback` runs at the end of the reveal.
    void UnlockSkin(const SkinItem& skin, std::function<void()> callback);
    void PutOnSkin(const SkinItem& skin);
    // The video count of the first RV item wearing `name` reached its price.
    bool IsRVSkinUnlock(std::string_view name) const;
    bool IsUnlockAllRVSkin() const;

    void Awake() override { _instance = this; }
    void Start() override;
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    static bool Watched(const SkinItem& item);

    static inline SkinManager* _instance = nullptr;
    float _skinCoinMultiplier = 1;
    float _skinBarnMultiplier = 1;
};
