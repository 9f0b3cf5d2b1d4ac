#pragma once
// The VIP-by-video offer. So far it shows and hides; the offer comes with the services.
#include "ui/PanelBase.h"

class ShopVIPConfirmPopup : public PanelBase {
public:
    ShopVIPConfirmPopup() : PanelBase(ModalScreen::VIPOffer) {}
    static bool IsShowing() { return ModalScreens::IsShowing(ModalScreen::VIPOffer); }
};
