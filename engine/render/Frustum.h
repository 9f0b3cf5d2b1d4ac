#pragma once
// The six planes of a view volume, normals pointing inward, for visibility tests that give
// the same answer with or without a GPU.
#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"

namespace engine {

struct Frustum {
    // Left, right, bottom, top, near, far.
    std::array<Plane, 6> Planes;

    // From projection × view (OpenGL clip space, as Matrix4x4's projections make it).
    static Frustum FromMatrix(const Matrix4x4& viewProjection);

    bool Contains(const Vector3& point) const;
    // True when the box is inside or crosses the volume (a box just outside a corner may
    // count as inside; never the other way round).
    bool Intersects(const Bounds& bounds) const;
};

// The world box around a local box carried by a transform matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace engine
