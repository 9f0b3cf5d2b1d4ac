#pragma once
// The HUD's button that opens the world-video browser.
#include "engine/scene/Component.h"

class VideoButton : public engine::Behaviour {
public:
    void OnClick_OpenVideoView();

    void Awake() override;
};
