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
//
// A canvas seen through a camera (ScreenSpaceCamera) is laid out on the screen as an overlay
// is, but belongs to the picture of the world: labels that follow things in the world. It
// draws with the world-space canvases, under every overlay canvas, and hides under a later
// camera that clears the screen, as the world does; it catches the pointer only where no
// overlay canvas above it does. A canvas inside another that overrides the sorting may be
// seen through a camera too.
#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Camera;

class Canvas : public UiBehaviour {
public:
    engine::RenderMode RenderMode = engine::RenderMode::ScreenSpaceOverlay;
    int SortingOrder = 0;
    bool OverrideSorting = false;
    // World space and seen through a camera: the camera it is seen through (none: the main
    // camera); world space: whether it turns to face it.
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
    // Drawn with the world: its root in world space, or itself or its root seen through a camera.
    bool DrawsWithWorld() const;
    // The camera a canvas drawn with the world is seen through now (its own or its root's,
    // else the main camera), or none.
    Camera* WorldViewCamera() const;

    // Enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& All();
    // Places every root canvas on the screen and runs the layout of its tree (call it to see
    // the layout at once).
    static void ForceUpdateCanvases();
    // The same for the root canvases where something changed since their last layout: a rect
    // transform, a text, an object made active or not, a child added, moved or taken away, a
    // component of the interface added, enabled or disabled, the screen's size or the scale.
    // The frame does it after the late update, and the event system before it reads the pointer.
    static void UpdateChangedCanvases();

    // Internal: lays out a root canvas (only when changed, unless `always`).
    void LayOutRoot(const Vector2& screen, bool always);

private:
    friend class CanvasScaler;
    float _scaleFactor = 1.0f;
    Vector2 _laidOutScreen = {-1.0f, -1.0f};
    // World space, facing the camera: the rotation last taken from it, and the transform's
    // version just after (a change of either turns it again).
    float _faced[4] = {0, 0, 0, 0};
    std::uint64_t _facedVersion = ~0ull;
};

}  // namespace engine
