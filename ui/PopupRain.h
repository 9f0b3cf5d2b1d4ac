#pragma once
// The rain popup. So far it opens and closes; the rain's offer comes with the game popups.
#include "ui/ModalScreens.h"
#include "ui/Popup.h"

class PopupRain : public Popup {
public:
    static bool isShowing() { return ModalScreens::IsShowing(ModalScreen::Rain); }
    void Open() override {
        Popup::Open();
        ModalScreens::SetShowing(ModalScreen::Rain, true);
    }
    void Close() override {
        Popup::Close();
        ModalScreens::SetShowing(ModalScreen::Rain, false);
    }
    void OnDestroy() override {
        if (IsOpened()) ModalScreens::SetShowing(ModalScreen::Rain, false);
    }
};
