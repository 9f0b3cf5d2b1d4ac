#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/Frustum.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<MeshRenderer*>& Registry() {
    // Never destroyed: objects may still leave it while statics are torn down at exit.
    static auto* renderers = new std::vector<MeshRenderer*>();
    return *renderers;
}
}  // namespace

MeshRenderer::MeshRenderer() { Registry().push_back(this); }

MeshRenderer::~MeshRenderer() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Registry(); }

MeshFilter* MeshRenderer::Filter() const {
    if (MeshFilter* f = _filter.Get(); f && !f->IsDestroying()) return f;
    _filter = GetComponent<MeshFilter>();
    return _filter.Get();
}

const Mesh* MeshRenderer::GetMesh() const {
    MeshFilter* f = Filter();
    return f ? f->SharedMesh.get() : nullptr;
}

bool MeshRenderer::HasGeometry() const {
    const Mesh* m = GetMesh();
    return m && !m->Triangles().empty();
}

Bounds MeshRenderer::WorldBounds() const {
    const Mesh* m = GetMesh();
    Transform* t = transform();
    if (!m || !t) return Bounds(t ? t->Position() : Vector3::Zero(), Vector3::Zero());
    return TransformBounds(m->GetBounds(), t->LocalToWorldMatrix());
}

void MeshRenderer::Draw(RenderContext& ctx) {
    const Mesh* m = GetMesh();
    if (!m || !transform()) return;
    ctx.Device.DrawMesh(*m, transform()->LocalToWorldMatrix(), MakeState());
}

}  // namespace engine
