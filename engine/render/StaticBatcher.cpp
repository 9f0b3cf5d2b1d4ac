#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
bool Batchable(const MeshRenderer& r) {
    return r.Static && r.isActiveAndEnabled() && !r.IsDestroying() && r.HasGeometry() && !r.HasPropertyBlock() &&
           !r.IsTransparent() && r.GetMesh()->VertexCount() <= StaticBatcher::kMaxVertices;
}
}  // namespace

void StaticBatcher::Clear() {
    for (MeshRenderer* r : MeshRenderer::All()) r->SetInStaticBatch(false);
    _members.clear();
    _batches.clear();
}

void StaticBatcher::Update() {
    std::vector<Member> now;
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!Batchable(*r)) {
            r->SetInStaticBatch(false);
            continue;
        }
        const Mesh* m = r->GetMesh();
        now.push_back({r, m->Id(), m->Version(), r->transform()->Version(), &r->EffectiveMaterial(), r->Layer()});
    }
    if (now == _members) return;
    Rebuild(now);
    _members = std::move(now);
}

void StaticBatcher::Rebuild(const std::vector<Member>& members) {
    ++_rebuilds;
    _batches.clear();
    for (MeshRenderer* r : MeshRenderer::All()) r->SetInStaticBatch(false);
    // Group by material and layer; within a group, neighbours go together so each batch
    // covers a compact area and culls well.
    std::map<std::pair<const Material*, int>, std::vector<const Member*>> groups;
    for (const auto& m : members) groups[{m.Mat, m.Layer}].push_back(&m);
    constexpr float kCell = 32.0f;
    for (auto& [key, list] : groups) {
        auto cell = [](const Member* m) {
            Vector3 p = m->Renderer->transform()->Position();
            return std::make_pair(static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.z / kCell)));
        };
        std::stable_sort(list.begin(), list.end(), [&](const Member* a, const Member* b) { return cell(a) < cell(b); });
        Batch* current = nullptr;
        for (const Member* m : list) {
            const Mesh& mesh = *m->Renderer->GetMesh();
            if (!current || current->Geometry.VertexCount() + mesh.VertexCount() > kMaxVertices) {
                _batches.push_back(std::make_unique<Batch>());
                current = _batches.back().get();
                current->Mat = key.first;
                current->Keep = m->Renderer->SharedMaterial;
                current->Layer = key.second;
                current->Geometry.Name = "StaticBatch";
            }
            current->Geometry.Append(mesh, m->Renderer->transform()->LocalToWorldMatrix());
            ++current->Members;
            m->Renderer->SetInStaticBatch(true);
        }
    }
    for (auto& b : _batches) b->WorldBounds = b->Geometry.GetBounds();
}

}  // namespace engine
