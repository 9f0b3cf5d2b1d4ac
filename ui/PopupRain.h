#pragma once
// The rain popup. So far it opens and closes; the rain's offer comes with the game popups.
#include "ui/Popup.h"

class PopupRain : public Popup {
public:
    PopupRain() : Popup(ModalScreen::Rain) {}
    static bool isShowing() { return ModalScreens::IsShowing(ModalScreen::Rain); }
};
