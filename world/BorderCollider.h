#pragma once
// The invisible fence along the edge of the unlocked land: a wall wherever an open parcel meets
// a locked one, the water or the world's edge, from 2 units below the ground to 6 above, so
// nothing walks off the land (the farmer off a bridge onto the sea). Rebuilt when a world loads
// and when a parcel is bought.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"

class BorderCollider : public engine::Behaviour {
public:
    static inline const engine::Vector3 WALL_UP{0, 6, 0};
    static inline const engine::Vector3 WALL_DOWN{0, -2, 0};
    // How far each wall's collider reaches out beyond the edge: the open side stays whole and a
    // quick walker cannot pass through a wall in one step.
    static constexpr float WallThickness = 0.5f;

    engine::Ref<engine::MeshFilter> MeshFilter;
    engine::Ref<engine::MeshCollider> MeshCollider;

    // The fence of the loaded world, or none.
    static BorderCollider* Instance() { return _instance; }

    // Rebuilds the fence from the loaded world's open parcels.
    void Refresh();
    // One wall along the edge from a to b (world points), the open land on its right looking
    // from a to b.
    void AddWall(const engine::Vector3& a, const engine::Vector3& b);

    const std::shared_ptr<engine::Mesh>& WallMesh() const { return _mesh; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void MakeMesh();

    static inline BorderCollider* _instance = nullptr;
    std::shared_ptr<engine::Mesh> _mesh;
    std::vector<engine::Vector3> _vertices;
    std::vector<std::uint32_t> _triangles;
    std::vector<engine::ColliderBox> _boxes;
};
