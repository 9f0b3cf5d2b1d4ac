#pragma once
// A popup that only keeps whether it is open; its object shows while it is. Opening one lets
// go of the player's stick, so the finger that opened it does not walk the farmer on.
#include "engine/scene/Component.h"

class Popup : public engine::Behaviour {
public:
    bool IsOpened() const { return _opened; }
    virtual void Open();
    virtual void Close();

private:
    bool _opened = false;
};
