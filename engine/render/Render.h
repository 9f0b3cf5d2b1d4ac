#pragma once
// The frame's render pass. Install() registers the render components and hooks the pass
// into the loop (once; calling again only swaps the device). After the late update, trails
// and particles step with the frame's game time. In the render stage every enabled camera
// draws, from the lowest depth up, the static batches and renderers on its layers that its
// frustum holds (opaque first, then transparent from back to front), and the frame is shown.
#include <functional>

#include "engine/render/RenderDevice.h"

namespace engine {

class StaticBatcher;

struct RenderStats {
    int DrawCalls = 0;
    int Triangles = 0;
    int Cameras = 0;
    int StaticBatches = 0;
    int BatchedRenderers = 0;
};

class Render {
public:
    // `device` stays owned by the caller; none means the built-in null device.
    static void Install(RenderDevice* device);
    static bool IsInstalled();
    static RenderDevice& Device();

    // The two hooks' work (tests may call them directly).
    static void Simulate(float dt);
    static void RenderFrame();

    // Drawing after the last camera and before the frame is shown (the interface, the
    // console), lowest order first.
    static int AddOverlay(int order, std::function<void(RenderDevice&)> draw);
    static void RemoveOverlay(int id);

    static const RenderStats& LastFrame();
    static StaticBatcher& Batcher();
};

}  // namespace engine
