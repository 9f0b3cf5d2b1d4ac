#pragma once
// The settings popup, one of the shell's popups. So far it opens and closes; its switches come
// with the settings.
#include "ui/ModalScreens.h"
#include "ui/PopUp.h"

class PopUpSettings : public PopUp {
public:
    static bool isShowing() { return ModalScreens::IsShowing(ModalScreen::Settings); }
    void OnEnable() override {
        PopUp::OnEnable();
        ModalScreens::SetShowing(ModalScreen::Settings, true);
    }
    void OnDisable() override {
        PopUp::OnDisable();
        ModalScreens::SetShowing(ModalScreen::Settings, false);
    }
};
