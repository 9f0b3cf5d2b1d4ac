#pragma once
// The VIP-by-video offer. So far it shows and hides; the offer comes with the services.
#include "ui/ModalScreens.h"
#include "ui/PanelBase.h"

class ShopVIPConfirmPopup : public PanelBase {
public:
    static bool IsShowing() { return ModalScreens::IsShowing(ModalScreen::VIPOffer); }
    void Show() override {
        PanelBase::Show();
        ModalScreens::SetShowing(ModalScreen::VIPOffer, true);
    }
    void Hide() override {
        PanelBase::Hide();
        ModalScreens::SetShowing(ModalScreen::VIPOffer, false);
    }
    void OnDestroy() override {
        if (isShowing) ModalScreens::SetShowing(ModalScreen::VIPOffer, false);
    }
};
