#pragma once
// Finds the graphics of its canvas under a screen point, topmost first: graphics that catch
// the pointer (raycast target on), on active objects, whose rectangle holds the point,
// inside every mask above them, and not under a canvas group that lets the pointer through.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Canvas;
struct UiLayer;

class GraphicRaycaster : public UiBehaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Canvas* canvas() const;
    void Raycast(const PointerEventData& e, std::vector<RaycastResult>& results);

    // Enabled raycasters on active objects, in the order they were enabled.
    static const std::vector<GraphicRaycaster*>& All();
    // Appends the hits in `layers` (drawn order) whose root canvas has an enabled raycaster
    // (only `only`'s when given), topmost first.
    static void RaycastLayers(const std::vector<UiLayer>& layers, int layerCount, const Vector2& screen,
                              const GraphicRaycaster* only, std::vector<RaycastResult>& results);
};

}  // namespace engine
