#pragma once
// The scene's generic sound settings: the switches a new save starts with.
#include "engine/scene/Component.h"

class SoundManager : public engine::Behaviour {
public:
    static SoundManager* Instance() { return _instance; }

    bool SoundActiveByDefault = true;
    bool MusicActiveByDefault = true;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline SoundManager* _instance = nullptr;
};
