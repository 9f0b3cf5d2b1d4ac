#pragma once
// The barn's worker popup. Its upgrade lines come with the barns; a world change closes it.
#include "ui/Popup.h"

class PopupWorker : public Popup {
public:
    PopupWorker() : Popup(ModalScreen::WorkerPopup) {}
    static bool IsShowing() { return ModalScreens::IsShowing(ModalScreen::WorkerPopup); }
};
