#pragma once
// A popup of the shell's open list: while its object is active it is registered with the
// shell (drawn on top of its siblings), and the player's stick and the map ignore presses.
#include "engine/scene/Component.h"

class PopUp : public engine::Behaviour {
public:
    virtual bool CanBeClosed() { return true; }
    virtual void CloseWithBackButton() { Close(); }
    // Deactivates the popup when it may be closed.
    virtual void Close();

    void OnEnable() override;
    void OnDisable() override;
};
