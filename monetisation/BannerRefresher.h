#pragma once
// Counts its screen in the older ad layer's banner pauses while it is enabled.
#include "engine/scene/Component.h"

class BannerRefresher : public engine::Behaviour {
public:
    bool RefreshOnEnable = true;
    bool RefreshOnDisable = true;

    void OnEnable() override;
    void OnDisable() override;
};
