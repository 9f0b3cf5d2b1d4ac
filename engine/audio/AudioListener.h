#pragma once
// The ears of the scene, on the camera. Its volume and pause are global; a low-pass filter
// on the listener's object filters everything heard.
#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    AudioListener();
    ~AudioListener() override;

    static float Volume();
    static void SetVolume(float volume);  // 0..1
    static bool IsPaused();
    static void SetPause(bool paused);

    // The first active and enabled listener, or null.
    static AudioListener* Active();
};

}  // namespace engine
