/*
 * Turns the outer edges of the open parcels into one mesh and a set of collider boxes. Refresh
 * empties the vertex, triangle and box lists, walks the parcels and calls AddWall for each edge
 * with no open parcel beyond, then hands the lists to the mesh and the collider. AddWall only
 * appends, so a wall takes effect through the hand-over at the end of Refresh.
 */
#include "world/BorderCollider.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

#include "world/Parcel.h"
#include "world/WorldController.h"

using engine::Vector3;

void BorderCollider::Awake() {
    _instance = this;
    MakeMesh();
}

// A fence made after its world was set up (or moved in) still fits it.
void BorderCollider::Start() { Refresh(); }

void BorderCollider::OnDestroy() {
    // A newer fence may already hold the slot and must keep it.
    if (_instance == this) _instance = nullptr;
}

void BorderCollider::MakeMesh() {
    if (_mesh) return;
    _mesh = std::make_shared<engine::Mesh>();
    _mesh->Name = "Border";
    if (engine::MeshFilter* filter = MeshFilter.Get()) filter->SharedMesh = _mesh;
}

void BorderCollider::Refresh() {
    MakeMesh();
    _vertices.clear();
    _triangles.clear();
    _boxes.clear();
    if (WorldController* worlds = WorldController::Instance()) {
        const float h = Parcel::Size * 0.5f;
        for (const auto& ref : worlds->Parcels) {
            const Parcel* parcel = ref.Get();
            if (!parcel || parcel->IsLocked) continue;
            const Vector3 p = parcel->transform()->Position();
            // The corners run clockwise seen from above, which keeps the open land on the right of
            // each edge as AddWall requires.
            const Vector3 nw = p + Vector3(-h, 0, h), ne = p + Vector3(h, 0, h);
            const Vector3 se = p + Vector3(h, 0, -h), sw = p + Vector3(-h, 0, -h);
            const Vector3 from[4] = {nw, ne, se, sw};
            const Vector3 to[4] = {ne, se, sw, nw};
            // Up, right, down, left: a wall where no open parcel lies beyond.
            for (int side = 0; side < 4; ++side) {
                const size_t s = static_cast<size_t>(side);
                // A Neighbors list too short for this side counts as no neighbour, so the side
                // gets a wall.
                const Parcel* beyond = s < parcel->Neighbors.size() ? parcel->Neighbors[s].Get() : nullptr;
                if (!beyond || beyond->IsLocked) AddWall(from[side], to[side]);
            }
        }
    }
    _mesh->Clear();
    _mesh->SetVertices(_vertices);
    _mesh->SetTriangles(_triangles);
    _mesh->RecalculateNormals();
    if (engine::MeshCollider* collider = MeshCollider.Get()) {
        collider->Boxes = _boxes;
        collider->ShapeChanged();
    }
}

void BorderCollider::AddWall(const Vector3& a, const Vector3& b) {
    const auto n = static_cast<std::uint32_t>(_vertices.size());
    const engine::Transform* t = transform();
    for (const Vector3& v : {a + WALL_UP, b + WALL_UP, b + WALL_DOWN, a + WALL_DOWN})
        _vertices.push_back(t->InverseTransformPoint(v));
    for (std::uint32_t i : {n, n + 1, n + 2, n, n + 2, n + 3}) _triangles.push_back(i);

    // The collider: a slab standing just outside the edge, in the fence object's space.
    Vector3 along = b - a;
    along.y = 0;
    const float length = along.Magnitude();
    // An edge without length has no direction, and the division below needs one.
    if (length <= 0) return;
    along = along / length;
    // From nw to ne, along is (1, 0, 0) and outward (0, 0, 1), away from the parcel.
    const Vector3 outward(-along.z, 0, along.x);
    // Moving out by half the thickness, 0.25, puts the slab's inner face on the edge; for an edge
    // at height 0 the centre is at height 2.
    const Vector3 middle = (a + b) * 0.5f + (WALL_UP + WALL_DOWN) * 0.5f + outward * (WallThickness * 0.5f);
    const float yaw = std::atan2(along.x, along.z) * engine::Mathf::Rad2Deg;
    engine::ColliderBox box;
    box.Center = t->InverseTransformPoint(middle);
    box.Size = Vector3(WallThickness, (WALL_UP - WALL_DOWN).y, length);
    // The yaw lays the box's z axis, its length, along the edge; the inverse takes out the fence
    // object's own rotation.
    box.Rotation = engine::Quaternion::Inverse(t->Rotation()) * engine::Quaternion::Euler(0, yaw, 0);
    _boxes.push_back(box);
}
