#pragma once
// The skin-unlock tutorial. Its steps come with the tutorial.
#include "engine/scene/Component.h"

class UnlockSkinTuto : public engine::Behaviour {
public:
    void LaunchTuto() {}
};
