#pragma once
// The shop. So far it opens on a panel and closes; its panels come with the shop. The game asks
// whether it is open.
#include "core/SubscriberEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "ui/ModalScreens.h"

class HumanController;

class ShopPanel : public engine::Behaviour {
public:
    static bool IsOpened() { return ModalScreens::IsShowing(ModalScreen::Shop); }
    // Raised when the shop's close button is pressed (with the shop's panels).
    static inline SubscriberEvent<> OnClickCloseBtn;

    // Panel 0 home, 1 coin packs, 2 skins; `skinOwner` is the one the skins are for.
    void Open(int panelIdx, HumanController* skinOwner) {
        _panel = panelIdx;
        gameObject()->SetActive(true);
        ModalScreens::SetShowing(ModalScreen::Shop, true);
    }
    void Close() {
        gameObject()->SetActive(false);
        ModalScreens::SetShowing(ModalScreen::Shop, false);
    }
    int Panel() const { return _panel; }

    void OnDestroy() override {
        if (gameObject()->activeSelf()) ModalScreens::SetShowing(ModalScreen::Shop, false);
    }

private:
    int _panel = 0;
};
