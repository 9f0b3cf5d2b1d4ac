#pragma once
// Draws the interface over the 3-D frame: every layer's graphics in order, their triangles
// placed in screen pixels (those of world-space canvases projected through their camera),
// faded by their canvas groups, clipped by their masks, and joined into one draw for each run
// of graphics that share a texture. Graphics that overlap nothing of another texture drawn
// before them move forward to join the run of their texture, so a screen of texts and
// pictures takes a draw or two rather than one per change of texture.
#include <cstdint>
#include <vector>

#include "engine/render/RenderDevice.h"

namespace engine {

struct UiFrameStats {
    int Layers = 0;
    int Graphics = 0;  // drawn
    int Batches = 0;   // draw calls
    int Vertices = 0;
    int Triangles = 0;
};

struct UiBatch {
    const Texture* Tex = nullptr;
    std::vector<Vertex> Vertices;
    std::vector<std::uint32_t> Indices;
};

class UiRenderer {
public:
    // Builds the frame's batches from the canvases as they are now.
    static void Build();
    // Draws the built batches into the frame under way (after the cameras).
    static void Draw(RenderDevice& device);
    // Build, then Draw: the work of the frame's interface pass.
    static void Render(RenderDevice& device);

    static const std::vector<UiBatch>& Batches(int& count);
    static const UiFrameStats& LastFrame();
};

}  // namespace engine
