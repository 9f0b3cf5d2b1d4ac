#pragma once
// The small panel that plays a world's preview clip. Entry n - 1 of its lists belongs to world n.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

class MiniMapVideoPanel : public engine::Behaviour {
public:
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Text> titleText;
    std::vector<std::string> titles;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    std::vector<std::shared_ptr<engine::VideoClip>> videoClips;

    void Show(int mapIndex);
    void Close();
    bool IsShowing() const;

    void Start() override;
};
