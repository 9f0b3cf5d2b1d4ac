#pragma once
// Merges static mesh renderers that share a material and layer (and have no property block)
// into world-space meshes of at most kMaxVertices vertices, each drawn in one call. Renderers
// tell it when they show up or change (Notice) and when they go (Forget); each drawn frame it
// checks its members for moves and changes and rebuilds only the groups (material and layer)
// that changed. A device that draws nothing never asks, and nothing is kept for it.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer;

class StaticBatcher {
public:
    static constexpr int kMaxVertices = 65535;

    struct Batch {
        const Material* Mat = nullptr;
        std::shared_ptr<Material> Keep;  // holds a shared material while its batch exists
        int Layer = 0;
        Mesh Geometry;
        Bounds WorldBounds;
        int Members = 0;
    };

    // Brings the batches up to date with the static set (the first call, or the first after
    // Clear, gathers it from every mesh renderer).
    void Update();
    const std::vector<Batch*>& Batches() const { return _batches; }
    int Rebuilds() const { return _rebuilds; }
    // Drops every batch; the next Update starts afresh.
    void Clear();
    bool IsTracking() const { return _tracking; }

    // A renderer that may have become a member (shown, block removed, made static).
    void Notice(MeshRenderer* r);
    // A renderer that is going away.
    void Forget(MeshRenderer* r);

private:
    using Key = std::pair<const Material*, int>;
    struct Member {
        MeshRenderer* Renderer;
        std::uint64_t MeshId;
        std::uint64_t MeshVersion;
        std::uint64_t TransformVersion;
    };
    struct Group {
        std::vector<Member> members;
        std::vector<std::unique_ptr<Batch>> batches;
        bool dirty = false;
    };
    static bool Batchable(const MeshRenderer& r);
    static Key KeyOf(const MeshRenderer& r);
    static Member MemberOf(MeshRenderer* r);
    void Join(MeshRenderer* r);
    void CheckMembers();
    void RebuildGroup(const Key& key, Group& g);

    std::map<Key, Group> _groups;
    std::vector<Batch*> _batches;
    std::vector<MeshRenderer*> _watch;  // noticed since the last update
    bool _tracking = false;
    int _rebuilds = 0;
};

}  // namespace engine
