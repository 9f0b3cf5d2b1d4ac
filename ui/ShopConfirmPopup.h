#pragma once
// The shop's timed invitation. So far it shows and hides; its offer and timing come with the shop.
#include "ui/PanelBase.h"

class ShopConfirmPopup : public PanelBase {
public:
    ShopConfirmPopup() : PanelBase(ModalScreen::ShopInvitation) {}
    static bool IsShowing() { return ModalScreens::IsShowing(ModalScreen::ShopInvitation); }
};
