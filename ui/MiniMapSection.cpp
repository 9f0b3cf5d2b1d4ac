/*
 * Keeps a map section's buttons in line with its dock and merchant parcels and turns a travel
 * click into MiniMapController::Travel. A parcel not reported counts as locked.
 */
#include "ui/MiniMapSection.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "ui/MiniMapController.h"
#include "world/Parcel.h"

bool MiniMapSection::DockUnlocked() const {
    const Parcel* dock = _dockParcel.Get();
    return dock && !dock->IsLocked;
}

void MiniMapSection::RefreshMerchantButton() {
    const Parcel* merchant = _merchantParcel.Get();
    if (engine::GameObject* button = ShopBuyPanelButton.Get()) button->SetActive(merchant && !merchant->IsLocked);
}

void MiniMapSection::Start() {
    engine::GameObject* go = TravelButton.Get();
    auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    button->OnClick.AddListener([self = engine::Ref<MiniMapSection>(this)] {
        MiniMapController* map = MiniMapController::Instance();
        MiniMapSection* section = self.Get();
        if (!map || !section) return;
        const auto& all = map->Sections;
        // Travel takes a position in Sections, so the section finds its own at the click; one
        // absent from the list does nothing.
        auto it = std::find_if(all.begin(), all.end(), [section](const auto& s) { return s.Get() == section; });
        if (it != all.end()) map->Travel(static_cast<int>(it - all.begin()));
    });
}
