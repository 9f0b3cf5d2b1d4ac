#pragma once
// A popup that only keeps whether it is open; its object shows while it is.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class Popup : public engine::Behaviour {
public:
    bool IsOpened() const { return _opened; }
    virtual void Open() {
        _opened = true;
        gameObject()->SetActive(true);
    }
    virtual void Close() {
        _opened = false;
        gameObject()->SetActive(false);
    }

private:
    bool _opened = false;
};
