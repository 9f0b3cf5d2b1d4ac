#pragma once
// The sounds of a human's skin, answering its animation events.
#include "engine/scene/Component.h"

class HumanSoundController : public engine::Behaviour {
public:
    virtual void FootStep() = 0;
    virtual void Swing() = 0;
    virtual void Seeding() = 0;
    virtual void StartFishing() = 0;
};
