/*
 * Sorts static mesh renderers into groups by material and layer and merges each group's meshes
 * into world-space batches. The first Update gathers all renderers; later ones compare the members
 * with their recorded versions, then take in those that Notice has queued. Dirty groups are
 * rebuilt, and the flat list of batches is refreshed if anything changed. Flags on each renderer
 * mirror its place in a group or in the queue, and groups hold plain pointers, so Forget has to
 * run before a renderer is destroyed.
 */
#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

// The mesh is read last, after HasGeometry has passed. A mesh of exactly 65535 vertices still
// qualifies, as it fills one batch by itself.
bool StaticBatcher::Batchable(const MeshRenderer& r) {
    return r.Static && r.isActiveAndEnabled() && !r.IsDestroying() && r.HasGeometry() && !r.HasPropertyBlock() &&
           !r.IsTransparent() && r.GetMesh()->VertexCount() <= kMaxVertices;
}

// Materials are compared by address, so two separate materials with equal values form two groups.
StaticBatcher::Key StaticBatcher::KeyOf(const MeshRenderer& r) { return {&r.EffectiveMaterial(), r.Layer()}; }

StaticBatcher::Member StaticBatcher::MemberOf(MeshRenderer* r) {
    const Mesh* m = r->GetMesh();
    return {r, m->Id(), m->Version(), r->transform()->Version()};
}

void StaticBatcher::Clear() {
    for (auto& [key, g] : _groups)
        for (const Member& m : g.members) m.Renderer->SetInStaticBatch(false);
    for (MeshRenderer* r : _watch) r->_batchWatch = false;
    _groups.clear();
    _batches.clear();
    _watch.clear();
    _tracking = false;
}

void StaticBatcher::Notice(MeshRenderer* r) {
    // Before the first Update there is nothing to queue, since that call scans every renderer
    // itself. The watch flag keeps a renderer from being queued twice.
    if (!_tracking || r->_batched || r->_batchWatch) return;
    r->_batchWatch = true;
    _watch.push_back(r);
}

void StaticBatcher::Forget(MeshRenderer* r) {
    if (r->_batchWatch) {
        std::erase(_watch, r);
        r->_batchWatch = false;
    }
    if (!r->_batched) return;
    // All groups are searched instead of looking up the key, because the material or layer may
    // have changed since the renderer joined.
    for (auto& [key, g] : _groups) {
        auto it = std::find_if(g.members.begin(), g.members.end(), [r](const Member& m) { return m.Renderer == r; });
        if (it == g.members.end()) continue;
        g.members.erase(it);
        g.dirty = true;
        break;
    }
    r->_batched = false;
}

void StaticBatcher::Join(MeshRenderer* r) {
    Group& g = _groups[KeyOf(*r)];
    g.members.push_back(MemberOf(r));
    g.dirty = true;
    r->_batched = true;
}

// A member that no longer qualifies, moved, or changed its mesh, material or layer leaves its
// group; one that still qualifies joins its (new) group again.
void StaticBatcher::CheckMembers() {
    // Joining waits until the loop is over, since it would add to the groups and member lists
    // being walked.
    std::vector<MeshRenderer*> rejoin;
    for (auto& [key, g] : _groups) {
        // Kept members are moved down over the ones that leave, which preserves their order
        // without a second list.
        size_t w = 0;
        for (const Member& m : g.members) {
            MeshRenderer* r = m.Renderer;
            bool keep = Batchable(*r) && KeyOf(*r) == key;
            if (keep) {
                const Mesh* mesh = r->GetMesh();
                keep = mesh->Id() == m.MeshId && mesh->Version() == m.MeshVersion &&
                       r->transform()->Version() == m.TransformVersion;
                if (!keep) rejoin.push_back(r);
            }
            if (keep) {
                g.members[w++] = m;
                continue;
            }
            g.dirty = true;
            r->_batched = false;
            // Covers a changed material or layer; the case above covers a changed mesh or
            // transform under the same key, so no renderer is listed twice in one pass.
            if (Batchable(*r) && KeyOf(*r) != key) rejoin.push_back(r);
        }
        g.members.resize(w);
    }
    for (MeshRenderer* r : rejoin)
        if (!r->_batched) Join(r);
}

void StaticBatcher::Update() {
    bool changed = false;
    if (!_tracking) {
        _tracking = true;
        for (MeshRenderer* r : MeshRenderer::All()) {
            r->SetInStaticBatch(false);
            if (Batchable(*r)) Join(r);
        }
        changed = true;
    } else {
        CheckMembers();
        auto watch = std::move(_watch);
        _watch.clear();
        for (MeshRenderer* r : watch) {
            // Cleared even when the renderer does not qualify, so that a later Notice can queue it
            // again.
            r->_batchWatch = false;
            if (!r->_batched && Batchable(*r)) Join(r);
        }
    }
    for (auto it = _groups.begin(); it != _groups.end();) {
        Group& g = it->second;
        // Rebuilding comes before the check for emptiness: a group that lost its last member must
        // still mark the change, or the flat list would keep pointers to its deleted batches.
        if (g.dirty) {
            RebuildGroup(it->first, g);
            changed = true;
        }
        if (g.members.empty()) it = _groups.erase(it);
        else ++it;
    }
    if (!changed) return;
    // Counts updates that changed something, not the groups rebuilt.
    ++_rebuilds;
    _batches.clear();
    for (auto& [key, g] : _groups)
        for (auto& b : g.batches) _batches.push_back(b.get());
}

void StaticBatcher::RebuildGroup(const Key& key, Group& g) {
    g.dirty = false;
    g.batches.clear();
    // Neighbours go together so each batch covers a compact area and culls well.
    constexpr float kCell = 32.0f;
    auto cell = [](const Member& m) {
        Vector3 p = m.Renderer->transform()->Position();
        // Rounding down keeps cells equal in size across zero: x of -1 falls in cell -1 and x of 1
        // in cell 0, where a plain cast would put both in 0.
        return std::make_pair(static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.z / kCell)));
    };
    std::stable_sort(g.members.begin(), g.members.end(),
                     [&](const Member& a, const Member& b) { return cell(a) < cell(b); });
    Batch* current = nullptr;
    for (const Member& m : g.members) {
        const Mesh& mesh = *m.Renderer->GetMesh();
        // Only the newest batch is tried, so earlier ones may keep spare room. After a mesh of
        // 40000 vertices, one of 30000 would make 70000 and opens a new batch.
        if (!current || current->Geometry.VertexCount() + mesh.VertexCount() > kMaxVertices) {
            g.batches.push_back(std::make_unique<Batch>());
            current = g.batches.back().get();
            current->Mat = key.first;
            current->Keep = m.Renderer->SharedMaterial;
            current->Layer = key.second;
            current->Geometry.Name = "StaticBatch";
        }
        current->Geometry.Append(mesh, m.Renderer->transform()->LocalToWorldMatrix());
        ++current->Members;
    }
    // Taken once all meshes are appended, so that the box used for culling covers every member.
    for (auto& b : g.batches) b->WorldBounds = b->Geometry.GetBounds();
}

}  // namespace engine
