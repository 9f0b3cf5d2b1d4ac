#pragma once
// A plant's growth animator, started when the plant appears on a crop cell. The growth comes
// with the growth visuals.
#include "engine/scene/Component.h"

class Grower : public engine::Behaviour {
public:
    // The animated growth runs.
    bool IsGrowing = false;
    virtual void Grow(bool instant) {}
};
