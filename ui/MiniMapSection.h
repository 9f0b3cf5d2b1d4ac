#pragma once
// One world section on the map: its boat-travel button, the button showing what its merchant
// buys, and its dock and merchant parcels as their cells report them.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

class Parcel;

class MiniMapSection : public engine::Behaviour {
public:
    // A button whose click travels to this section's dock.
    engine::Ref<engine::GameObject> TravelButton;
    engine::Ref<engine::GameObject> ShopBuyPanelButton;
    std::vector<engine::Ref<engine::Image>> BuysImages;

    Parcel* DockParcel() const { return _dockParcel.Get(); }
    Parcel* MerchantParcel() const { return _merchantParcel.Get(); }
    bool DockUnlocked() const;
    void SetDockParcel(Parcel* parcel) { _dockParcel = parcel; }
    void SetMerchantParcel(Parcel* parcel) { _merchantParcel = parcel; }
    // Its merchant button shows while its merchant parcel is unlocked.
    void RefreshMerchantButton();

    void Start() override;

private:
    engine::Ref<Parcel> _dockParcel;
    engine::Ref<Parcel> _merchantParcel;
};
