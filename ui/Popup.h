#pragma once
// A popup that only keeps whether it is open; its object shows while it is. Opening one lets
// go of the player's stick, so the finger that opened it does not walk the farmer on. A popup
// that is one of the modal screens keeps its entry of the modal registry as it opens and closes.
#include <optional>

#include "engine/scene/Component.h"
#include "ui/ModalScreens.h"

class Popup : public engine::Behaviour {
public:
    Popup() = default;

    bool IsOpened() const { return _opened; }
    virtual void Open();
    virtual void Close();
    void OnDestroy() override;

protected:
    explicit Popup(ModalScreen modal) : _modal(modal) {}

private:
    bool _opened = false;
    std::optional<ModalScreen> _modal;
};
