#pragma once
// The previews of the worlds: a locked world's map button plays its clip in a small panel (the
// seen marks are kept in the preferences), and the HUD's video button opens the browser.
#include "engine/scene/Component.h"

class MiniMapVideoPanel;
class VideoView;

class MiniMapVideoManager : public engine::Behaviour {
public:
    static MiniMapVideoManager* instance() { return _instance; }

    engine::Ref<MiniMapVideoPanel> miniMapVideoPanel;
    // The world-video browser of the HUD's video button.
    engine::Ref<VideoView> videoView;

    static bool HadShownMiniMapVideo(int worldIndex);
    // The previews of the three worlds after the first were all seen.
    static bool HadAllShownMiniMapVideo();
    static void SaveMiniMapVideo(int worldIndex);
    void ShowMiniMapVideo(int worldIndex);

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    static inline MiniMapVideoManager* _instance = nullptr;
};
