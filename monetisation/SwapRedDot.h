#pragma once
// The red dot on the inventory strip's swap button: it pulses until the button is first
// pressed, and never shows again on this device.
#include "engine/scene/Component.h"

class SwapRedDot : public engine::Behaviour {
public:
    static constexpr const char* PrefKey = "HadClickSwap";
    static bool HadClickSwap();
    static void SetHadClickSwap(bool clicked);

    void Hide();

protected:
    void Start() override;
};
