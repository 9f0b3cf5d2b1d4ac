#pragma once
// The skin shop's timed invitation. So far it shows and hides; its offer and timing come with the
// skin shop.
#include "ui/PanelBase.h"

class ShopSkinConfirmPopup : public PanelBase {
public:
    ShopSkinConfirmPopup() : PanelBase(ModalScreen::SkinShopInvitation) {}
    static bool IsShowing() { return ModalScreens::IsShowing(ModalScreen::SkinShopInvitation); }
};
