#pragma once
// An on-screen readout of the tutorial's state, refreshed every frame. A line whose source is
// missing keeps its last text.
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class DebugTuto : public engine::Behaviour {
public:
    engine::Ref<engine::Text> PlayerParcelText, PlayerPosText, TutoParcelText, ArrowVisibleText, TutoTargetPos,
        ArrowPosText, ArrowRootPosText, InCooldowText;

    // "(x.x, y.y, z.z)"
    static std::string Format(const engine::Vector3& v);
    void Update() override;
};
