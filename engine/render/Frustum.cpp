/*
 * Extracts six inward-facing planes from a combined projection and view matrix, then tests points
 * and boxes by their signed distance to each plane. Contains and Intersects both stop at the first
 * plane that rejects.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

namespace {
Plane MakePlane(const Vector4& v) {
    Vector3 n(v.x, v.y, v.z);
    float len = n.Magnitude();
    if (len <= 0.0f) return Plane(Vector3::Up(), 0.0f);
    Plane p;
    p.normal = n / len;
    p.distance = v.w / len;
    return p;
}
}  // namespace

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    Frustum f;
    // Clip space keeps -w <= x <= w, so w + x >= 0 is the left plane and w - x >= 0 the right; y
    // and z follow suit.
    f.Planes = {MakePlane(r3 + r0), MakePlane(r3 - r0), MakePlane(r3 + r1),
                MakePlane(r3 - r1), MakePlane(r3 + r2), MakePlane(r3 - r2)};
    return f;
}

bool Frustum::Contains(const Vector3& point) const {
    for (const Plane& p : Planes)
        if (p.GetDistanceToPoint(point) < 0.0f) return false;
    return true;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Plane& p : Planes) {
        // The box corner furthest along the plane's normal.
        float reach = std::abs(p.normal.x) * b.extents.x + std::abs(p.normal.y) * b.extents.y +
                      std::abs(p.normal.z) * b.extents.z;
        if (p.GetDistanceToPoint(b.center) + reach < 0.0f) return false;
    }
    return true;
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3& e = local.extents;
    // Absolute matrix entries give the new half-sizes without transforming eight corners.
    Vector3 ext(std::abs(m(0, 0)) * e.x + std::abs(m(0, 1)) * e.y + std::abs(m(0, 2)) * e.z,
                std::abs(m(1, 0)) * e.x + std::abs(m(1, 1)) * e.y + std::abs(m(1, 2)) * e.z,
                std::abs(m(2, 0)) * e.x + std::abs(m(2, 1)) * e.y + std::abs(m(2, 2)) * e.z);
    Bounds out;
    out.center = c;
    out.extents = ext;
    return out;
}

}  // namespace engine
