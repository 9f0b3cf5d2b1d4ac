#pragma once
// The welcome-back recap. So far it opens and closes; its gains come with the game popups.
#include "ui/Popup.h"

class PopUpRecap : public Popup {
public:
    PopUpRecap() : Popup(ModalScreen::Recap) {}
};
