#pragma once
// The shop's timed invitation. So far it shows and hides; its offer and timing come with the shop.
#include "ui/ModalScreens.h"
#include "ui/PanelBase.h"

class ShopConfirmPopup : public PanelBase {
public:
    static bool IsShowing() { return ModalScreens::IsShowing(ModalScreen::ShopInvitation); }
    void Show() override {
        PanelBase::Show();
        ModalScreens::SetShowing(ModalScreen::ShopInvitation, true);
    }
    void Hide() override {
        PanelBase::Hide();
        ModalScreens::SetShowing(ModalScreen::ShopInvitation, false);
    }
    void OnDestroy() override {
        if (isShowing) ModalScreens::SetShowing(ModalScreen::ShopInvitation, false);
    }
};
