#pragma once
// An on/off switch: the frame takes the on or off colour and the knob slides to its side.
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class ToggleButton : public engine::Behaviour {
public:
    engine::Color Active = engine::Color::White();
    engine::Color Desactive = engine::Color::Gray();
    engine::Ref<engine::Image> Frame;
    engine::Ref<engine::RectTransform> Checkmark;
    bool State = false;  // the starting state
    float maxPosCheckmark = 0;

    // At once, or sliding over a quarter of a second.
    void SetState(bool state, bool instant);
    void Toggle();

protected:
    void Start() override;
};
