#pragma once
// The barn's worker popup. Its upgrade lines come with the barns; a world change closes it.
#include "ui/ModalScreens.h"
#include "ui/Popup.h"

class PopupWorker : public Popup {
public:
    static bool IsShowing() { return ModalScreens::IsShowing(ModalScreen::WorkerPopup); }
    void Open() override {
        Popup::Open();
        ModalScreens::SetShowing(ModalScreen::WorkerPopup, true);
    }
    void Close() override {
        Popup::Close();
        ModalScreens::SetShowing(ModalScreen::WorkerPopup, false);
    }
    void OnDestroy() override {
        if (IsOpened()) ModalScreens::SetShowing(ModalScreen::WorkerPopup, false);
    }
};
