#include "engine/render/Render.h"

#include <algorithm>
#include <functional>

#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshots.h"
#include "engine/render/StaticBatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LiveObjects.h"

namespace engine {

namespace {
struct Queued {
    Renderer* renderer;
    const Material* material;  // the sort key of opaque draws
    int order;                 // the sort keys of transparent draws
    float distance;
};

struct RenderState {
    bool installed = false;
    NullRenderDevice null{NullRenderDevice::Mode::Discard};
    RenderDevice* device = nullptr;
    StaticBatcher batcher;
    RenderStats last;
    // Kept from frame to frame so a frame allocates nothing once they have grown.
    std::vector<Camera*> cameras;
    std::vector<Queued> opaque, transparent;
    std::vector<Renderer*> stepping;
};
// Never destroyed: renderers may still leave the batcher while statics are torn down at exit.
RenderState& S() {
    static auto* s = new RenderState();
    return *s;
}

ViewState MakeView(const Camera& cam) {
    ViewState v;
    v.View = cam.WorldToCameraMatrix();
    v.Projection = cam.ProjectionMatrix();
    v.CameraPosition = cam.transform()->Position();
    if (Light* sun = Light::Sun()) {
        v.LightDirection = sun->Direction();
        v.LightColor = sun->LightColor * sun->Intensity;
    }
    v.Ambient = RenderSettings::AmbientLight;
    v.Fog = RenderSettings::Fog;
    v.FogType = RenderSettings::FogType;
    v.FogColor = RenderSettings::FogColor;
    v.FogStart = RenderSettings::FogStartDistance;
    v.FogEnd = RenderSettings::FogEndDistance;
    v.FogDensity = RenderSettings::FogDensity;
    return v;
}

void DrawCamera(RenderDevice& dev, const Camera& cam) {
    switch (cam.ClearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: dev.Clear(true, true, cam.BackgroundColor); break;
        case CameraClearFlags::Depth: dev.Clear(false, true, cam.BackgroundColor); break;
        case CameraClearFlags::Nothing: break;
    }
    dev.SetView(MakeView(cam));
    Frustum frustum = cam.GetFrustum();
    Transform* ct = cam.transform();
    Vector3 camPos = ct->Position();
    Vector3 forward = ct->Forward();
    RenderContext ctx{dev, cam, camPos, forward, ct->Right(), ct->Up()};

    for (const StaticBatcher::Batch* b : S().batcher.Batches()) {
        if (!cam.CullingMask.Contains(b->Layer) || !frustum.Intersects(b->WorldBounds)) continue;
        DrawState s;
        s.Shader = b->Mat->Shader;
        s.Tint = b->Mat->GetColor(ShaderProperty::kColor);
        s.Emission = b->Mat->GetColor(ShaderProperty::kEmissionColor);
        s.Tex = b->Mat->MainTexture.get();
        dev.DrawMesh(b->Geometry, Matrix4x4::Identity(), s);
    }

    auto& opaque = S().opaque;
    auto& transparent = S().transparent;
    opaque.clear();
    transparent.clear();
    for (Renderer* r : Renderer::All()) {
        // Most of those not drawn sleep with their section: told apart without reaching their objects.
        if (!r->IsRunning() || r->DrawnByBatch() || !r->isActiveAndEnabled() || r->IsDestroying() || !r->HasGeometry())
            continue;
        if (!cam.CullingMask.Contains(r->Layer())) continue;
        Bounds b = r->WorldBounds();
        if (!frustum.Intersects(b)) continue;
        float depth = Vector3::Dot(b.center - camPos, forward);
        const Material& m = r->EffectiveMaterial();
        (r->IsTransparent() ? transparent : opaque).push_back({r, &m, r->SortingOrder, depth});
    }
    // Opaque by material to keep state changes down (ordering them near to far as well
    // measured no faster: what overlaps here are ground planes of different materials);
    // transparent by order, then far to near. Renderers come in the same order every frame, so
    // an unchanged scene sorts the same way.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Queued& a, const Queued& b) {
        return std::less<const Material*>()(a.material, b.material);
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const Queued& a, const Queued& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.distance > b.distance;
    });
    for (auto& q : opaque) q.renderer->Draw(ctx);
    for (auto& q : transparent) q.renderer->Draw(ctx);
}
}  // namespace

void Render::Install(RenderDevice* device) {
    auto& s = S();
    s.device = device ? device : &s.null;
    if (s.installed) return;
    s.installed = true;
    RegisterRenderTypes();
    // After the scene's late update (camera following), before anything draws.
    Loop::AddHook(FrameStage::LateUpdate, [] { Simulate(Time::DeltaTime()); }, 1000, "render.simulate");
    Loop::AddHook(FrameStage::Render, [] { RenderFrame(); }, 0, "render.frame");
}

bool Render::IsInstalled() { return S().installed; }

namespace {
struct OverlayEntry {
    int id;
    int order;
    std::function<void(RenderDevice&)> draw;
};
std::vector<OverlayEntry>& Overlays() {
    static std::vector<OverlayEntry> list;
    return list;
}
}  // namespace

int Render::AddOverlay(int order, std::function<void(RenderDevice&)> draw) {
    static int nextId = 0;
    auto& list = Overlays();
    list.push_back({++nextId, order, std::move(draw)});
    std::stable_sort(list.begin(), list.end(), [](const OverlayEntry& a, const OverlayEntry& b) { return a.order < b.order; });
    return nextId;
}

void Render::RemoveOverlay(int id) {
    std::erase_if(Overlays(), [id](const OverlayEntry& e) { return e.id == id; });
}

RenderDevice& Render::Device() {
    auto& s = S();
    return s.device ? *s.device : s.null;
}

StaticBatcher& Render::Batcher() { return S().batcher; }
const RenderStats& Render::LastFrame() { return S().last; }

void Render::Simulate(float dt) {
    // A copy: an effect's callback may create or destroy renderers.
    auto& stepping = S().stepping;
    stepping.assign(Renderer::Simulated().begin(), Renderer::Simulated().end());
    for (Renderer* r : stepping)
        if (r->isActiveAndEnabled() && !r->IsDestroying()) r->Simulate(dt);
}

void Render::RenderFrame() {
    RenderDevice& dev = Device();
    dev.Release(Mesh::TakeReleased(), Texture::TakeReleased());
    auto& batcher = S().batcher;
    if (dev.DiscardsDraws()) {
        // Nobody sees this frame: no batching, culling, sorting or interface. Renderers and
        // cameras answer the game's visibility questions on their own.
        if (batcher.IsTracking()) batcher.Clear();
        dev.BeginFrame(Screen::Width(), Screen::Height());
        dev.EndFrame();
        RenderStats st;
        for (Camera* c : LiveObjects<Camera>::All()) st.Cameras += c->isActiveAndEnabled() && !c->IsDestroying();
        S().last = st;
        Screenshots::AfterFrame();
        return;
    }
    batcher.Update();

    auto& cams = S().cameras;
    cams.clear();
    for (Camera* c : LiveObjects<Camera>::All())
        if (c->isActiveAndEnabled() && !c->IsDestroying()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });

    dev.BeginFrame(Screen::Width(), Screen::Height());
    if (cams.empty()) dev.Clear(true, true, Color::Black());
    for (Camera* c : cams) DrawCamera(dev, *c);
    auto overlays = Overlays();  // a copy: an overlay may add or remove overlays
    for (auto& o : overlays) o.draw(dev);
    dev.EndFrame();

    RenderStats st;
    st.DrawCalls = dev.DrawCalls();
    st.Triangles = dev.Triangles();
    st.Cameras = static_cast<int>(cams.size());
    st.StaticBatches = static_cast<int>(batcher.Batches().size());
    for (const auto& b : batcher.Batches()) st.BatchedRenderers += b->Members;
    S().last = st;
    Screenshots::AfterFrame();
}

}  // namespace engine
