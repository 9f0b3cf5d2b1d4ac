#pragma once
// A camera: perspective or orthographic projection from its object's position and rotation,
// looking along its forward axis (+Z), culling by layer. The screen maths here is the one
// the renderer uses, so game logic gets the same answers with or without a window.
//
// Screen points are in pixels from the bottom left of the screen, with z the distance in
// front of the camera plane in world units (negative behind it). Viewport points are the
// same in 0..1.
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/render/Frustum.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
// Extra buffers a camera is asked to keep for effects that read them. Stored as asked; the
// renderer draws the same either way.
enum class CameraDepthTextureMode { None, Depth };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    float FieldOfView = 60.0f;  // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    bool Orthographic = false;
    float OrthographicSize = 5.0f;  // half the visible height in world units
    LayerMask CullingMask = LayerMask::Everything();
    float Depth = 0.0f;  // cameras draw from the lowest depth up
    // Skybox clears like SolidColor: the game has no sky box of its own.
    CameraClearFlags ClearFlags = CameraClearFlags::Skybox;
    Color BackgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
    CameraDepthTextureMode DepthTextureMode = CameraDepthTextureMode::None;

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4x4 ProjectionMatrix() const;
    // World to the camera's own space (+Z forward, scale ignored).
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // A ray from the near plane through the point (z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    Frustum GetFrustum() const { return View().frustum; }
    // Bumped whenever the view volume changes (the camera moves or its projection changes).
    std::uint64_t FrustumVersion() const { return View().frustumVersion; }
    bool IsVisible(const Vector3& point) const;
    bool IsVisible(const Bounds& bounds) const;
    // Whether the camera draws this layer and the box is in its view.
    bool Sees(int layer, const Bounds& bounds) const;

    // The first enabled camera tagged "MainCamera", or none.
    static Camera* Main();
    // Enabled cameras on active objects, in order of creation.
    static std::vector<Camera*> AllCameras();

private:
    // The matrices and the view volume, kept until the camera's placement, its projection
    // settings or the screen's shape change (each compared on every use, so never stale).
    struct ViewCache {
        bool placed = false;
        std::uint64_t transformVersion = 0;
        Matrix4x4 cameraToWorld = Matrix4x4::Identity();
        Matrix4x4 worldToCamera = Matrix4x4::Identity();
        bool projected = false;
        float fov = 0, nearPlane = 0, farPlane = 0, orthoSize = 0, aspect = 0;
        bool ortho = false;
        Matrix4x4 projection = Matrix4x4::Identity();
        Frustum frustum;
        std::uint64_t frustumVersion = 0;
    };
    const ViewCache& View() const;
    Matrix4x4 MakeProjection(float aspect) const;
    mutable ViewCache _view;

    // The view-space point under a viewport point at depth z.
    Vector3 ViewportToCamera(const Vector3& viewport) const;
    float HalfHeightAt(float depth) const;
};

}  // namespace engine
