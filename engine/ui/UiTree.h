#pragma once
// The walk of the interface that drawing and raycasting share: every active graphic under
// every enabled canvas, in draw order, with what the tree above says about it (the combined
// canvas-group alpha, whether it may catch the pointer, the mask rectangle clipping it).
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

class Canvas;
class Graphic;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool drawn = true;     // false for a mask's hidden graphic: it clips and catches, but is not shown
    bool clipped = false;  // `clip` (screen pixels) applies
    engine::Rect clip;
    int depth = 0;         // draw order within the layer
};

class Camera;

// What one canvas draws: a root canvas, or a canvas below it that overrides the sorting.
struct UiLayer {
    Canvas* canvas = nullptr;
    Canvas* root = nullptr;
    int sortingOrder = 0;
    // Drawn with the world (world space, or seen through a camera): under the screen's
    // layers, hidden under a later camera that clears the screen.
    bool withWorld = false;
    // A world-space canvas's layer: the camera it is seen through, and how far from it.
    bool worldSpace = false;
    Camera* camera = nullptr;
    float distance = 0.0f;
    std::vector<UiDrawItem> items;
};

class UiTree {
public:
    // The layers in draw order: those drawn with the world first (by sorting order, then the
    // farthest first), then the screen's by sorting order; otherwise in the order canvases
    // were enabled. A world-space canvas with no camera to be seen through is left out, and so
    // is any drawn with the world whose camera a later camera that clears the screen covers.
    // `layers` keeps its storage between calls.
    static void Collect(std::vector<UiLayer>& layers, int& layerCount);
};

}  // namespace engine
