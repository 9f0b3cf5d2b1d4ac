#pragma once
// The skin shop's timed invitation. So far it shows and hides; its offer and timing come with the
// skin shop.
#include "ui/ModalScreens.h"
#include "ui/PanelBase.h"

class ShopSkinConfirmPopup : public PanelBase {
public:
    static bool IsShowing() { return ModalScreens::IsShowing(ModalScreen::SkinShopInvitation); }
    void Show() override {
        PanelBase::Show();
        ModalScreens::SetShowing(ModalScreen::SkinShopInvitation, true);
    }
    void Hide() override {
        PanelBase::Hide();
        ModalScreens::SetShowing(ModalScreen::SkinShopInvitation, false);
    }
    void OnDestroy() override {
        if (isShowing) ModalScreens::SetShowing(ModalScreen::SkinShopInvitation, false);
    }
};
