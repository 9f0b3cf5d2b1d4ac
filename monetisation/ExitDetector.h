#pragma once
// The phone's way out of the game: the game is saved when the application goes to the
// background (a window minimised, hidden or left on the desktop), once the game is built.
#include "engine/scene/Component.h"

class ExitDetector : public engine::Behaviour {
public:
    void OnApplicationPause(bool paused) override;
};
