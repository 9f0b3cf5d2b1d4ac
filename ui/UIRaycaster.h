#pragma once
// Press feedback for the interface: on the frame the primary pointer goes down over a button
// or a pointer trigger, the shared click feedback plays once.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/EventData.h"

namespace engine {
class EventSystem;
class GraphicRaycaster;
}  // namespace engine

class UIRaycaster : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GraphicRaycaster> Raycaster;
    engine::Ref<engine::EventSystem> EventSystem;

    void Update() override;

private:
    engine::PointerEventData _pointerEventData;
    std::vector<engine::RaycastResult> _results;  // kept between presses to save allocations
};
