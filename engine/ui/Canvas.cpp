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
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
void Forget(Canvas* c) { std::erase(Registry(), c); }
}  // namespace

void Canvas::OnEnable() {
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
}
void Canvas::OnDisable() { Forget(this); }
void Canvas::OnDestroy() { Forget(this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

namespace {
// Any canvas on the object, enabled or not.
Canvas* CanvasOn(const GameObject* go) {
    if (const auto* list = UiBehaviour::On(go))
        for (UiBehaviour* b : *list)
            if (b->Role() == UiRole::Canvas && !b->IsDestroying()) return static_cast<Canvas*>(b);
    return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (CanvasOn(t->gameObject())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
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

float Canvas::scaleFactor() const { return rootCanvas()->_scaleFactor; }

Camera* Canvas::ViewCamera() const {
    const Canvas* root = rootCanvas();
    if (Camera* c = root->WorldCamera.Get(); c && c->isActiveAndEnabled()) return c;
    return Camera::Main();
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
        perUnit = height / (2.0f * std::max(1e-4f, camera->OrthographicSize));
    } else {
        const float depth = Vector3::Dot(t->Position() - ct->Position(), ct->Forward());
        if (depth <= 1e-3f) return canvas.scaleFactor();
        const float fov = std::clamp(camera->FieldOfView, 1e-3f, 179.0f);
        perUnit = height / (2.0f * depth * std::tan(fov * 0.5f * 3.14159265f / 180.0f));
    }
    const float scale = perUnit * std::abs(t->LossyScale().y);
    if (!(scale > 0.0f)) return 1.0f;
    const float stepped = std::exp2(std::round(std::log2(scale) * 4.0f) / 4.0f);
    return std::clamp(stepped, 1.0f / 16.0f, 16.0f);
}
}  // namespace

float CanvasScaler::ComputeScale(const Vector2& screen) const {
    if (UiScaleMode == ScaleMode::ConstantPixelSize) return ScaleFactor > 0.0f ? ScaleFactor : 1.0f;
    if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
        return 1.0f;
    float w = screen.x / ReferenceResolution.x, h = screen.y / ReferenceResolution.y;
    switch (MatchMode) {
        case ScreenMatchMode::Expand: return std::min(w, h);
        case ScreenMatchMode::Shrink: return std::max(w, h);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float m = std::clamp(MatchWidthOrHeight, 0.0f, 1.0f);
            float logScale = std::log2(w) + (std::log2(h) - std::log2(w)) * m;
            return std::exp2(logScale);
        }
    }
}

void Canvas::ForceUpdateCanvases() {
    Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    std::vector<Canvas*> roots;
    for (Canvas* c : Registry())
        if (c->isActiveAndEnabled() && !c->IsDestroying() && c->isRootCanvas()) roots.push_back(c);
    for (Canvas* c : roots) {
        if (c->RenderMode == RenderMode::WorldSpace) {
            Camera* camera = c->ViewCamera();
            Transform* t = c->transform();
            if (c->FaceCamera && camera) t->SetRotation(camera->transform()->Rotation());
            c->_scaleFactor = WorldPixelScale(*c, camera);
            c->rectTransform()->ApplyTree();
            LayoutSystem::Run(t);
            continue;
        }
        CanvasScaler* scaler = nullptr;
        if (const auto* list = UiBehaviour::On(c->gameObject()))
            for (UiBehaviour* b : *list)
                if ((scaler = dynamic_cast<CanvasScaler*>(b))) break;
        float scale = (scaler && scaler->enabled()) ? scaler->ComputeScale(screen) : 1.0f;
        if (!(scale > 0.0f)) scale = 1.0f;
        c->_scaleFactor = scale;
        RectTransform* rt = c->rectTransform();
        rt->_drivenByCanvas = true;
        rt->_pivot = {0.5f, 0.5f};
        rt->_sizeDelta = screen / scale;
        Transform* t = c->transform();
        Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0.0f);
        if (t->Position() != centre) t->SetPosition(centre);
        Vector3 s(scale, scale, 1.0f);
        if (t->LocalScale() != s) t->SetLocalScale(s);
        rt->ApplyTree();
        LayoutSystem::Run(t);
    }
}

}  // namespace engine
