#pragma once
// The world-video browser: one preview per world with tabs for the worlds and the lock state;
// closed on another world reached, it travels there.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

class VideoView : public engine::Behaviour {
public:
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> unlockText;
    // Entry n belongs to world n.
    std::vector<std::string> titles;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    std::vector<std::shared_ptr<engine::VideoClip>> videoClips;

    // The browser's world: the tab chosen, else the current world.
    static int Index();
    void Show();
    void Hide();
    void RefreshUI(int mapIndex);
    void OnCloseBtnClick();
    bool IsShowing() const;

    void Start() override;
};
