/*
 * Connects an object's mesh and placement to the render device and the static batcher. The mesh is
 * fetched through the filter on each use, so a swapped mesh takes effect without notice. Enabling,
 * a block change and drawing alone while Static each ask the batcher to look at this renderer
 * again.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Frustum.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Render.h"
#include "engine/render/StaticBatcher.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LiveObjects.h"

namespace engine {

MeshRenderer::MeshRenderer() { LiveObjects<MeshRenderer>::Add(this); }

MeshRenderer::~MeshRenderer() {
    Render::Batcher().Forget(this);
    LiveObjects<MeshRenderer>::Remove(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return LiveObjects<MeshRenderer>::All(); }

MeshFilter* MeshRenderer::Filter() const {
    // A filter being destroyed counts as gone already. While none is found, each call searches
    // again.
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
    // Without a mesh the result is a box of zero size at the object's position.
    if (!m || !t) return Bounds(t ? t->Position() : Vector3::Zero(), Vector3::Zero());
    // The mesh id is compared as well because versions count per mesh from 1, so two meshes can
    // have equal versions.
    if (!_boundsKnown || _boundsMesh != m->Id() || _boundsMeshVersion != m->Version() ||
        _boundsPlacement != t->Version()) {
        _bounds = TransformBounds(m->GetBounds(), t->LocalToWorldMatrix());
        _boundsMesh = m->Id();
        _boundsMeshVersion = m->Version();
        _boundsPlacement = t->Version();
        _boundsKnown = true;
    }
    return _bounds;
}

void MeshRenderer::Draw(RenderContext& ctx) {
    const Mesh* m = GetMesh();
    if (!m || !transform()) return;
    // Drawn alone though marked static (made static after it showed up): the batcher looks again.
    if (Static) Render::Batcher().Notice(this);
    ctx.Device.DrawMesh(*m, transform()->LocalToWorldMatrix(), MakeState());
}

// Showing up (or losing a block) may make it a batch member.
void MeshRenderer::OnEnable() { Render::Batcher().Notice(this); }
void MeshRenderer::OnBlockChanged() { Render::Batcher().Notice(this); }

}  // namespace engine
