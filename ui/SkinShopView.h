#pragma once
// The skin and vehicle shop. So far it shows while its object is active; its cards come with
// the skin shop.
#include "ui/ModalScreens.h"
#include "engine/scene/Component.h"

class SkinShopView : public engine::Behaviour {
public:
    static bool isShowing() { return ModalScreens::IsShowing(ModalScreen::SkinShop); }
    void OnEnable() override { ModalScreens::SetShowing(ModalScreen::SkinShop, true); }
    void OnDisable() override { ModalScreens::SetShowing(ModalScreen::SkinShop, false); }
};
