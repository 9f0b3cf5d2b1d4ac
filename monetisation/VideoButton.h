#pragma once
// The map's button that opens the world-video view.
#include <functional>

#include "engine/scene/Component.h"

class VideoButton : public engine::Behaviour {
public:
    void OnClick_OpenVideoView();

    // Opens the map's video view on the current world; set by the view's manager when it
    // wakes. Unset, the click only reports the event.
    static inline std::function<void()> ShowVideoView;
};
