#pragma once
// Draws its object's MeshFilter mesh with the shared material. Objects marked Static that
// share a material and layer and have no property block are merged into few draws.
#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // Never moves: may be merged with others into a static batch.
    bool Static = false;

    const Mesh* GetMesh() const;
    // Kept until the mesh or the object's placement changes.
    Bounds WorldBounds() const override;
    bool HasGeometry() const override;
    void Draw(RenderContext& ctx) override;
    void OnEnable() override;

    // Drawn by a static batch this frame rather than alone.
    bool InStaticBatch() const { return _batched; }
    bool DrawnByBatch() const override { return _batched; }
    void SetInStaticBatch(bool batched) { _batched = batched; }

    static const std::vector<MeshRenderer*>& All();

protected:
    void OnBlockChanged() override;

private:
    friend class StaticBatcher;
    MeshFilter* Filter() const;
    bool _batched = false;
    bool _batchWatch = false;  // waiting for the batcher to look at it
    mutable Ref<MeshFilter> _filter;  // looked up again when it goes
    mutable Bounds _bounds;
    mutable std::uint64_t _boundsMesh = 0, _boundsMeshVersion = 0, _boundsPlacement = 0;
    mutable bool _boundsKnown = false;
};

}  // namespace engine
