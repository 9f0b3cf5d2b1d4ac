/*
 * Keeps the list of enabled canvases, finds the canvas and camera that apply to an object, and
 * lays out root canvases. OnEnable enters a canvas in the list; OnDisable and OnDestroy take it
 * out. ForceUpdateCanvases and UpdateChangedCanvases both go through LayOut, which reads the
 * screen size, picks the active roots and calls LayOutRoot on them. That works out a scale, from
 * the camera in world space or from the CanvasScaler on the screen, and lays out the tree only if
 * something changed or it is forced. Nested canvases take their scale from the root.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Holds plain pointers and owns nothing, so a canvas must be taken out before it goes.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
void Forget(Canvas* c) { std::erase(Registry(), c); }
}  // namespace

void Canvas::OnEnable() {
    // Laid out afresh: whatever changed while it was off went unseen.
    transform()->SetLayoutRoot(false);
    // A second entry would lay the canvas out twice in one pass.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}
void Canvas::OnDisable() { Forget(this); }
void Canvas::OnDestroy() { Forget(this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

namespace {
// Any canvas on the object, enabled or not.
Canvas* CanvasOn(const GameObject* go) {
    for (UiBehaviour* b : UiBehaviour::On(go))
        if (b->Role() == UiRole::Canvas && !b->IsDestroying()) return static_cast<Canvas*>(b);
    return nullptr;
}
}  // namespace

// A disabled canvas above still counts, so switching a parent canvas off does not turn its
// children into roots.
bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (CanvasOn(t->gameObject())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // The walk goes on to the top without stopping, so the last canvas found, the highest, wins.
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = CanvasOn(t->gameObject())) root = c;
    return root;
}

Canvas* Canvas::Of(const GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Canvas* c = CanvasOn(t->gameObject())) return c;
    return nullptr;
}

// Only roots are laid out, so a nested canvas's own _scaleFactor is never brought up to date.
float Canvas::scaleFactor() const { return rootCanvas()->_scaleFactor; }

Camera* Canvas::ViewCamera() const {
    const Canvas* root = rootCanvas();
    // A camera that is missing, disabled or on an inactive object gives way to the main camera.
    if (Camera* c = root->WorldCamera.Get(); c && c->isActiveAndEnabled()) return c;
    return Camera::Main();
}

bool Canvas::DrawsWithWorld() const {
    const Canvas* root = rootCanvas();
    // A nested canvas's own mode counts only when it overrides the sorting; otherwise the root's
    // mode decides.
    return root->RenderMode != engine::RenderMode::ScreenSpaceOverlay ||
           (DrawsOwnLayer() && RenderMode == engine::RenderMode::ScreenSpaceCamera);
}

Camera* Canvas::WorldViewCamera() const {
    if (RenderMode == engine::RenderMode::ScreenSpaceCamera)
        if (Camera* c = WorldCamera.Get(); c && c->isActiveAndEnabled()) return c;
    return ViewCamera();
}

namespace {
// Screen pixels per unit of a world-space canvas, in steps of a quarter octave so that texts
// are laid out again only when the size they show at changes noticeably.
float WorldPixelScale(const Canvas& canvas, const Camera* camera) {
    if (!camera) return 1.0f;
    const Transform* t = canvas.transform();
    const Transform* ct = camera->transform();
    float perUnit = 0.0f;
    const float height = static_cast<float>(std::max(1, camera->PixelHeight()));
    if (camera->Orthographic) {
        // The orthographic size is half the view's height: 1080 pixels at size 5 give 108 pixels
        // per unit.
        perUnit = height / (2.0f * std::max(1e-4f, camera->OrthographicSize));
    } else {
        const float depth = Vector3::Dot(t->Position() - ct->Position(), ct->Forward());
        // At or behind the camera's plane there is no usable depth, so the last scale stays and no
        // new layout is caused.
        if (depth <= 1e-3f) return canvas.scaleFactor();
        const float fov = std::clamp(camera->FieldOfView, 1e-3f, 179.0f);
        // The view's height at this depth is 2 * depth * tan(fov / 2): depth 10 and 60 degrees
        // give about 11.55 units, so 1080 pixels make about 93.5 per unit.
        perUnit = height / (2.0f * depth * std::tan(fov * 0.5f * 3.14159265f / 180.0f));
    }
    const float scale = perUnit * std::abs(t->LossyScale().y);
    // Written as a negation so that NaN is caught along with zero, before the logarithm.
    if (!(scale > 0.0f)) return 1.0f;
    // A scale of 3 has log2 of about 1.585; times 4 that rounds to 6, and 2^1.5 gives about 2.83.
    const float stepped = std::exp2(std::round(std::log2(scale) * 4.0f) / 4.0f);
    return std::clamp(stepped, 1.0f / 16.0f, 16.0f);
}
}  // namespace

float CanvasScaler::ComputeScale(const Vector2& screen) const {
    if (UiScaleMode == ScaleMode::ConstantPixelSize) return ScaleFactor > 0.0f ? ScaleFactor : 1.0f;
    // Guards the divisions below and keeps log2 away from zero.
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    float w = screen.x / ReferenceResolution.x, h = screen.y / ReferenceResolution.y;
    switch (MatchMode) {
        // The smaller ratio leaves the canvas at least as large as the reference both ways;
        // Shrink's larger ratio leaves it no larger.
        case ScreenMatchMode::Expand: return std::min(w, h);
        case ScreenMatchMode::Shrink: return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float m = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
            // Blending logarithms makes doubling and halving cancel: w = 2, h = 0.5 and m = 0.5
            // give 1, where a plain average would give 1.25.
            float logScale = std::log2(w) + (std::log2(h) - std::log2(w)) * m;
            return std::exp2(logScale);
        }
    }
}

namespace {
// Lays out the root canvases: all of them, or only those where something changed since their
// last layout (their transform's flag), whose screen size or scale changed, or that are new.
void LayOut(bool all) {
    Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // Gathered first, because a layout that enables or disables a canvas would change the list
    // being walked.
    std::vector<Canvas*> roots;
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled() && !c->IsDestroying() && c->isRootCanvas()) roots.push_back(c);
    for (Canvas* c : roots) c->LayOutRoot(screen, all);
}
}  // namespace

void Canvas::LayOutRoot(const Vector2& screen, bool always) {
    Transform* t = transform();
    t->SetLayoutRoot(true);
    if (RenderMode == RenderMode::WorldSpace) {
        Camera* camera = ViewCamera();
        if (FaceCamera && camera) {
            const Quaternion q = camera->transform()->Rotation();
            if (q.x != _faced[0] || q.y != _faced[1] || q.z != _faced[2] || q.w != _faced[3] ||
                t->Version() != _facedVersion) {
                t->SetRotation(q);
                _faced[0] = q.x, _faced[1] = q.y, _faced[2] = q.z, _faced[3] = q.w;
                // Read after SetRotation, so that the turn made here is not taken for an outside
                // change next time.
                _facedVersion = t->Version();
            }
        }
        const float scale = WorldPixelScale(*this, camera);
        const bool rescaled = scale != _scaleFactor;
        _scaleFactor = scale;
        // TakeLayoutChange stands first so that short-circuiting never skips it and the flag is
        // taken even when the layout is forced.
        if (!t->TakeLayoutChange() && !rescaled && !always) return;
        rectTransform()->ApplyTree();
        LayoutSystem::Run(t);
        t->TakeLayoutChange();  // what the layout itself moved
        return;
    }
    CanvasScaler* scaler = nullptr;
    for (UiBehaviour* b : UiBehaviour::On(gameObject()))
        if ((scaler = dynamic_cast<CanvasScaler*>(b))) break;
    // Without an enabled scaler on this same object, one unit is one pixel.
    float scale = (scaler && scaler->enabled()) ? scaler->ComputeScale(screen) : 1.0f;
    if (!(scale > 0.0f)) scale = 1.0f;
    // _laidOutScreen starts at (-1, -1), so the first layout always counts as resized.
    const bool resized = scale != _scaleFactor || screen != _laidOutScreen;
    if (!t->TakeLayoutChange() && !resized && !always) return;
    _scaleFactor = scale;
    _laidOutScreen = screen;
    RectTransform* rt = rectTransform();
    rt->_drivenByCanvas = true;
    rt->_pivot = {0.5f, 0.5f};
    // A 1920 by 1080 screen at scale 1.5 gives a rectangle of 1280 by 720; the transform's scale
    // brings it back to full size.
    rt->_sizeDelta = screen / scale;
    Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
    if (t->Position() != centre) t->SetPosition(centre);
    Vector3 s(scale, scale, 1.0f);
    if (t->LocalScale() != s) t->SetLocalScale(s);
    rt->ApplyTree();
    LayoutSystem::Run(t);
    t->TakeLayoutChange();  // what the layout itself moved
}

void Canvas::ForceUpdateCanvases() { LayOut(true); }

void Canvas::UpdateChangedCanvases() { LayOut(false); }

}  // namespace engine
