#include "engine/render/MeshRenderer.h"

#include "engine/render/Frustum.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LiveObjects.h"

namespace engine {

MeshRenderer::MeshRenderer() { LiveObjects<MeshRenderer>::Add(this); }

MeshRenderer::~MeshRenderer() { LiveObjects<MeshRenderer>::Remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return LiveObjects<MeshRenderer>::All(); }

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
