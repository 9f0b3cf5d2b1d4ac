#pragma once
// The watch-to-earn popup. So far it shows while its object is active; its offer comes with the
// services.
#include "ui/ModalScreens.h"
#include "engine/scene/Component.h"

class PopUpAd : public engine::Behaviour {
public:
    static bool isShowing() { return ModalScreens::IsShowing(ModalScreen::WatchToEarn); }
    void OnEnable() override { ModalScreens::SetShowing(ModalScreen::WatchToEarn, true); }
    void OnDisable() override { ModalScreens::SetShowing(ModalScreen::WatchToEarn, false); }
};
