/*
 * Derives a camera's matrices, view volume and point conversions from its public settings, its
 * transform and the screen size. View() is the hub: it refreshes a mutable cache on demand, so
 * const getters and visibility tests may write to it. Point conversions go world to camera space
 * to viewport, and back by the reverse steps; screen points only add a scaling by the pixel size.
 * Both the projection matrix and HalfHeightAt clamp the field of view alike, so the two paths must
 * be changed together.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LiveObjects.h"

namespace engine {

namespace {
// Keeps the projection finite for degenerate settings.
float SafeNear(const Camera& c) { return std::max(c.NearClipPlane, 1e-4f); }
// Keeps far beyond near, so the depth range never collapses: near 0.3 with far 0.1 gives 0.301.
float SafeFar(const Camera& c) { return std::max(c.FarClipPlane, SafeNear(c) + 1e-3f); }
}  // namespace

// The registry is what Main and AllCameras walk, so the destructor must take the pointer out
// again.
Camera::Camera() { LiveObjects<Camera>::Add(this); }

Camera::~Camera() { LiveObjects<Camera>::Remove(this); }

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }
float Camera::Aspect() const {
    return PixelHeight() > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()) : 1.0f;
}

const Camera::ViewCache& Camera::View() const {
    ViewCache& v = _view;
    bool changed = false;
    Transform* t = transform();
    if (!t) {
        // Without a transform the camera sits at the origin. The change is flagged only when a
        // placement was held before, so repeated calls don't bump the frustum version.
        if (v.placed || v.transformVersion != 0) changed = true;
        v.placed = false;
        v.transformVersion = 0;
        v.cameraToWorld = v.worldToCamera = Matrix4x4::Identity();
    } else if (!v.placed || v.transformVersion != t->Version()) {
        v.placed = true;
        v.transformVersion = t->Version();
        // Unit scale keeps a scaled object from stretching the view.
        v.cameraToWorld = Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One());
        v.worldToCamera = v.cameraToWorld.Inverse();
        changed = true;
    }
    const float aspect = Aspect();
    // The projected flag forces the first build, since the cached zeros could otherwise match the
    // settings. The raw settings are compared, not the clamped ones.
    if (!v.projected || v.fov != FieldOfView || v.nearPlane != NearClipPlane || v.farPlane != FarClipPlane ||
        v.ortho != Orthographic || v.orthoSize != OrthographicSize || v.aspect != aspect) {
        v.projected = true;
        v.fov = FieldOfView;
        v.nearPlane = NearClipPlane;
        v.farPlane = FarClipPlane;
        v.ortho = Orthographic;
        v.orthoSize = OrthographicSize;
        v.aspect = aspect;
        v.projection = MakeProjection(aspect);
        changed = true;
    }
    if (changed) {
        // One rebuild and one version step cover a move and a projection change found in the same
        // call.
        v.frustum = Frustum::FromMatrix(v.projection * v.worldToCamera);
        ++v.frustumVersion;
    }
    return v;
}

Matrix4x4 Camera::CameraToWorldMatrix() const { return View().cameraToWorld; }

Matrix4x4 Camera::WorldToCameraMatrix() const { return View().worldToCamera; }

Matrix4x4 Camera::ProjectionMatrix() const { return View().projection; }

Matrix4x4 Camera::MakeProjection(float aspect) const {
    if (Orthographic) {
        float h = OrthographicSize, w = OrthographicSize * aspect;
        return Matrix4x4::Ortho(-w, w, -h, h, SafeNear(*this), SafeFar(*this));
    }
    // The clamp stays clear of 0, where the view has no height, and of 180, where the tangent
    // blows up.
    float fov = std::clamp(FieldOfView, 1e-3f, 179.0f);
    return Matrix4x4::Perspective(fov, aspect, SafeNear(*this), SafeFar(*this));
}

// Half the visible height at a depth: a field of view of 60 at depth 10 gives 10 * tan(30°), about
// 5.77. Orthographic views have the same height at all depths.
float Camera::HalfHeightAt(float depth) const {
    if (Orthographic) return OrthographicSize;
    float fov = std::clamp(FieldOfView, 1e-3f, 179.0f);
    return depth * std::tan(fov * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector3 v = WorldToCameraMatrix().MultiplyPoint3x4(world);
    // Behind the camera the perspective divide mirrors the point, as the projection does.
    float depth = Orthographic ? 1.0f : (std::abs(v.z) < 1e-7f ? 1e-7f : v.z);
    float hh = HalfHeightAt(depth);
    float hw = hh * Aspect();
    // Returns the true view depth, not the nudged one used for dividing. A point on the axis lands
    // on 0.5, 0.5.
    return {0.5f + 0.5f * v.x / hw, 0.5f + 0.5f * v.y / hh, v.z};
}

Vector3 Camera::ViewportToCamera(const Vector3& vp) const {
    // In perspective a z of 0 gives zero extents, so all viewport points there collapse onto the
    // camera's position.
    float hh = HalfHeightAt(vp.z);
    float hw = hh * Aspect();
    return {(vp.x * 2.0f - 1.0f) * hw, (vp.y * 2.0f - 1.0f) * hh, vp.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    return CameraToWorldMatrix().MultiplyPoint3x4(ViewportToCamera(vp));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    return {s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
    return {vp.x * static_cast<float>(PixelWidth()), vp.y * static_cast<float>(PixelHeight()), vp.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    float n = SafeNear(*this);
    Matrix4x4 toWorld = CameraToWorldMatrix();
    Vector3 nearPoint = ViewportToCamera({vp.x, vp.y, n});
    // In view space the camera is the origin, so the near point doubles as the perspective
    // direction. Orthographic rays are parallel and differ only in origin.
    Vector3 dir = Orthographic ? Vector3::Forward() : nearPoint;
    return Ray(toWorld.MultiplyPoint3x4(nearPoint), toWorld.MultiplyVector(dir));
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

bool Camera::IsVisible(const Vector3& point) const { return GetFrustum().Contains(point); }
bool Camera::IsVisible(const Bounds& bounds) const { return GetFrustum().Intersects(bounds); }

// The layer test comes first, so a masked-out layer skips the frustum work.
bool Camera::Sees(int layer, const Bounds& bounds) const { return CullingMask.Contains(layer) && IsVisible(bounds); }

Camera* Camera::Main() {
    for (Camera* c : LiveObjects<Camera>::All())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    for (Camera* c : LiveObjects<Camera>::All())
        if (c->isActiveAndEnabled() && !c->IsDestroying()) out.push_back(c);
    return out;
}

}  // namespace engine
