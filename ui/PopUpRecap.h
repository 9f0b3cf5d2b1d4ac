#pragma once
// The welcome-back recap. So far it opens and closes; its gains come with the game popups.
#include "ui/ModalScreens.h"
#include "ui/Popup.h"

class PopUpRecap : public Popup {
public:
    void Open() override {
        Popup::Open();
        ModalScreens::SetShowing(ModalScreen::Recap, true);
    }
    void Close() override {
        Popup::Close();
        ModalScreens::SetShowing(ModalScreen::Recap, false);
    }
    void OnDestroy() override {
        if (IsOpened()) ModalScreens::SetShowing(ModalScreen::Recap, false);
    }
};
