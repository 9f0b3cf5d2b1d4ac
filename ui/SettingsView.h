#pragma once
// The publisher-style settings panel: the two legal pages and a close button. While it shows
// the mini-video slot steps aside.
#include "engine/ui/Button.h"
#include "ui/PanelBase.h"

class SettingsView : public PanelBase {
public:
    static inline bool IsShowing = false;

    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> privacyButton;
    engine::Ref<engine::Button> userButton;
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::Button> vibrateButton;

    void Show() override;
    void Hide() override;

protected:
    void Start() override;
};
