#pragma once
// The back key (Escape on a keyboard, the phone's back key) and the trip to the background.
// The back key first closes what the interface shows on top; with nothing left to close it
// saves and asks whether to leave (the SDK's own dialog where it offers one). Only one finger
// is ever reported to the game.
#include "engine/scene/Component.h"
#include "monetisation/ExitView.h"

class ExitDetector : public engine::Behaviour {
public:
    engine::Ref<ExitView> exitPopup;  // scene data; may be absent

    static ExitDetector* Instance() { return _instance.Get(); }

    // Saves, then the exit question: the SDK's dialog when it has one, else the game's.
    void OpenExitDialog();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    static inline engine::Ref<ExitDetector> _instance;
};
