#pragma once
// The root of an interface: a screen-space overlay drawn over the 3-D frame. The root
// canvas's object sits at the screen's centre and carries the scale factor, so that its
// rectangle is the screen divided by the scale and world units below it are screen pixels.
// Canvases draw from the lowest sorting order up; a canvas inside another draws with its
// parent unless it overrides the sorting. A disabled canvas draws and catches nothing.
//
// A world-space canvas instead hangs in the 3-D world where its transform puts it (its rect
// transform sized by its own size delta, its units scaled by the transform), seen through a
// camera and drawn over the 3-D frame before the screen's canvases, the farthest first. It
// may turn to face its camera every frame. Its texts are rasterised at the size they show on
// the screen. It catches no pointer.
#include <vector>

#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Camera;

class Canvas : public UiBehaviour {
public:
    engine::RenderMode RenderMode = engine::RenderMode::ScreenSpaceOverlay;
    int SortingOrder = 0;
    bool OverrideSorting = false;
    // World space: the camera it is seen through (none: the main camera), and whether it
    // turns to face it.
    Ref<Camera> WorldCamera;
    bool FaceCamera = false;

    UiRole Role() const override { return UiRole::Canvas; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool isRootCanvas() const;
    // The canvas an object draws on: its own, or the nearest above it.
    static Canvas* Of(const GameObject* go);
    Canvas* rootCanvas() const;
    // The root canvas's scale (from its scaler; 1 without one).
    float scaleFactor() const;
    // Whether it draws as a layer of its own (a root, or an override of the sorting).
    bool DrawsOwnLayer() const { return isRootCanvas() || OverrideSorting; }
    // The root canvas hangs in the world.
    bool isWorldSpace() const { return rootCanvas()->RenderMode == engine::RenderMode::WorldSpace; }
    // World space: the camera it is seen through now, or none.
    Camera* ViewCamera() const;

    // Enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& All();
    // Places every root canvas on the screen and runs the layout of its tree (the frame
    // does it after the late update; call it to see the layout at once).
    static void ForceUpdateCanvases();

private:
    friend class CanvasScaler;
    float _scaleFactor = 1.0f;
};

}  // namespace engine
