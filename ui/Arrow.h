#pragma once
// A pointing arrow that bobs up and down while enabled.
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"

class Arrow : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence _sequence;
};
