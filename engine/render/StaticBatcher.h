#pragma once
// Merges static mesh renderers that share a material and layer (and have no property block)
// into world-space meshes of at most kMaxVertices vertices, each drawn in one call. The set
// is checked every frame and rebuilt when a member appears, goes, moves or changes.
#include <cstdint>
#include <memory>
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

    // Rebuilds the batches when the static set changed since the last call.
    void Update();
    const std::vector<std::unique_ptr<Batch>>& Batches() const { return _batches; }
    int Rebuilds() const { return _rebuilds; }
    void Clear();

private:
    struct Member {
        MeshRenderer* Renderer;
        std::uint64_t MeshId;
        std::uint64_t MeshVersion;
        std::uint64_t TransformVersion;
        const Material* Mat;
        int Layer;
        bool operator==(const Member&) const = default;
    };
    void Rebuild(const std::vector<Member>& members);
    std::vector<Member> _members;
    std::vector<std::unique_ptr<Batch>> _batches;
    int _rebuilds = 0;
};

}  // namespace engine
