#pragma once
// The interface in the frame. Install() registers the interface's types, lays the canvases
// out after the late update, draws them after the 3-D pass (and then the overlays added
// here, such as the developer console), and hands typed text from the window to the event
// system. Idempotent.
#include <functional>

#include "engine/render/RenderDevice.h"

namespace engine {

class Ui {
public:
    static void Install();
    static bool IsInstalled();

    // Drawing after the interface, before the frame is shown, in increasing `order`.
    using Overlay = std::function<void(RenderDevice& device)>;
    static int AddOverlay(int order, Overlay draw);
    static void RemoveOverlay(int id);

    // The frame's work (the hooks call these; tests may call them directly).
    static void UpdateCanvases();
    // Draws the interface and the overlays into the frame under way on `device`.
    static void DrawOverlays(RenderDevice& device);
};

}  // namespace engine
