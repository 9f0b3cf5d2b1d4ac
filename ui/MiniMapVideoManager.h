#pragma once
// The previews of the worlds not reached yet: a locked world's map button plays its clip in
// a small panel, and the seen marks are kept in the preferences.
#include "engine/scene/Component.h"

class MiniMapVideoPanel;

class MiniMapVideoManager : public engine::Behaviour {
public:
    static MiniMapVideoManager* instance() { return _instance; }

    engine::Ref<MiniMapVideoPanel> miniMapVideoPanel;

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
