/*
 * Turns a shape's measures into a triangle mesh and keeps one mesh per distinct shape for sharing.
 * Each shape method fills a local Builder with points around the origin, joins them by index into
 * triangles and ends in Finish, which shifts the points to the center and moves the lists into a
 * new Mesh. Build picks the method for a MeshShape; Shared looks in the process-wide cache first
 * and calls Build only on a miss. Segment and ring counts below a shape's minimum are raised, not
 * rejected.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Collects vertices and triangles; each triangle is turned so its front faces the side its
// vertex normals point to, which keeps every builder's winding right by construction.
struct Builder {
    // The first three lists stay equally long because Add appends to each, so one index in t names
    // a position, a normal and a coordinate together.
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;

    std::uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& coord) {
        v.push_back(p);
        n.push_back(normal.Normalized());
        uv.push_back(coord);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // The cross product gives the side the triangle faces, and a negative dot product with the
    // summed normals means it faces inwards, so two corners trade places. A floor cell (0,0,0),
    // (1,0,0), (1,0,1) has cross product (0,-1,0) against up normals, so b and c are swapped.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        // The length is squared and equals twice the area, so the cut is at 1e-7: legs of 0.0003
        // at a right angle give 9e-8 and the triangle is dropped. Its vertices stay in the lists.
        if (face.SqrMagnitude() < 1e-14f) return;  // collapsed at a pole
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // The corners must follow the outline in either direction, since the split runs from a to c.
    // If two neighbours coincide, one triangle collapses and the other still covers the area.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    std::shared_ptr<Mesh> Finish(const char* name, const Color& color, const Vector3& center) {
        for (auto& p : v) p += center;
        auto mesh = std::make_shared<Mesh>();
        mesh->Name = name;
        // Read before the moves below, which empty v; the builder is spent after this call.
        size_t count = v.size();
        mesh->SetVertices(std::move(v));
        mesh->SetNormals(std::move(n));
        mesh->SetUV(std::move(uv));
        mesh->SetColors(std::vector<Color>(count, color));
        // Set after the vertices, because the mesh drops triangles whose indices lie past its
        // vertex list.
        mesh->SetTriangles(std::move(t));
        return mesh;
    }
};

int AtLeast(int value, int min) { return std::max(value, min); }

// A ring of the round shapes: direction at segment i of n.
Vector3 Around(int i, int n) {
    // i may equal n: that direction repeats segment 0, and callers use it for a seam vertex whose
    // texture coordinate can be 1 instead of jumping back to 0. n must not be zero.
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
    return {std::cos(a), 0.0f, std::sin(a)};
}

// A flat round end at height y facing `normal`: a centre and a rim of segments + 1 vertices.
void Disc(Builder& b, float radius, float y, int segments, const Vector3& normal) {
    std::uint32_t mid = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> ring;
    for (int i = 0; i <= segments; ++i) {
        Vector3 d = Around(i, segments);
        // The rim maps to a circle of radius 0.5 in the texture, so the direction (1,0,0) gets the
        // coordinate (1, 0.5).
        ring.push_back(b.Add(d * radius + Vector3(0, y, 0), normal, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}));
    }
    for (int i = 0; i < segments; ++i) b.Tri(mid, ring[i], ring[i + 1]);
}

// Latitude rows of a sphere from the south pole to the north pole. With a gap, the equator
// row appears twice, the southern half lowered and the northern half raised by the gap: the
// capsule.
void SphereRows(Builder& b, float radius, int segments, int rings, float halfGap) {
    // With 8 rings a plain sphere has 9 rows and a capsule 10. There half is 4, so rows 4 and 5
    // both use j = 4, the first lowered and the second raised, and row 9 ends at j = 8, the north
    // pole. The band between the two equator rows is the straight wall.
    int rows = halfGap > 0.0f ? rings + 2 : rings + 1;
    int half = rings / 2;
    std::vector<std::uint32_t> prev, cur;
    for (int r = 0; r < rows; ++r) {
        int j = halfGap > 0.0f && r > half ? r - 1 : r;  // the equator row appears twice
        float lat = -Mathf::PI / 2.0f + Mathf::PI * static_cast<float>(j) / static_cast<float>(rings);
        float lift = halfGap > 0.0f ? (r <= half ? -halfGap : halfGap) : 0.0f;
        cur.clear();
        for (int i = 0; i <= segments; ++i) {
            // The direction doubles as the normal, taken before the lift, so both equator rows
            // have horizontal normals and the capsule wall shades like a cylinder.
            Vector3 dir = Around(i, segments) * std::cos(lat) + Vector3(0.0f, std::sin(lat), 0.0f);
            Vector3 p = dir * radius + Vector3(0.0f, lift, 0.0f);
            cur.push_back(b.Add(p, dir, {static_cast<float>(i) / segments, static_cast<float>(r) / (rows - 1)}));
        }
        // The first row has nothing below it to join. Pole rows hold a full set of coinciding
        // vertices, so each quad touching a pole loses one triangle in Tri and keeps the other.
        if (!prev.empty())
            for (int i = 0; i < segments; ++i) b.Quad(prev[i], prev[i + 1], cur[i + 1], cur[i]);
        prev = cur;
    }
}

}  // namespace

// Each face gets its own four vertices, 24 in all, because a corner shared by three faces could
// hold only one normal and the edges would shade as if rounded.
std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size, const Color& color, const Vector3& center) {
    Builder b;
    Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {Vector3::Right(), Vector3::Left(), Vector3::Up(),
                                Vector3::Down(),  Vector3::Forward(), Vector3::Back()};
    for (const Vector3& n : normals) {
        // Two axes across the face.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3::Right() : Vector3::Up();
        // The axis u must not be parallel to n or this product is zero, hence the separate choice
        // for top and bottom. For size (2,4,6) the right face has its middle at (1,0,0) and
        // corners at (1, ±2, ±3).
        Vector3 w = Vector3::Cross(n, u);
        Vector3 c = Vector3::Scale(n, h);
        Vector3 du = Vector3::Scale(u, h), dw = Vector3::Scale(w, h);
        std::uint32_t a = b.Add(c - du - dw, n, {0, 0});
        std::uint32_t b1 = b.Add(c + du - dw, n, {1, 0});
        std::uint32_t c1 = b.Add(c + du + dw, n, {1, 1});
        std::uint32_t d = b.Add(c - du + dw, n, {0, 1});
        b.Quad(a, b1, c1, d);
    }
    return b.Finish("Box", color, center);
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int segments, const Color& color,
                                         const Vector3& center) {
    Builder b;
    segments = AtLeast(segments, 1);
    for (int z = 0; z <= segments; ++z)
        for (int x = 0; x <= segments; ++x) {
            float u = static_cast<float>(x) / segments, w = static_cast<float>(z) / segments;
            b.Add({(u - 0.5f) * width, 0.0f, (w - 0.5f) * depth}, Vector3::Up(), {u, w});
        }
    int row = segments + 1;
    for (int z = 0; z < segments; ++z)
        for (int x = 0; x < segments; ++x) {
            // Vertices were added row by row along x, so the index follows from the position. With
            // 2 segments a row has 3 vertices, and cell x = 1, z = 1 joins 4, 5, 8 and 7.
            auto i = static_cast<std::uint32_t>(z * row + x);
            b.Quad(i, i + 1, i + 1 + row, i + row);
        }
    return b.Finish("Plane", color, center);
}

// The wall and the two discs have separate vertices, as the wall's normals point outwards and the
// discs' point along the axis. Neighbouring wall strips repeat the same normal at their common
// edge, so the wall still shades smoothly.
std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, const Color& color,
                                            const Vector3& center) {
    Builder b;
    segments = AtLeast(segments, 3);
    float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        Vector3 d0 = Around(i, segments), d1 = Around(i + 1, segments);
        float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        std::uint32_t a = b.Add(d0 * radius + Vector3(0, -h, 0), d0, {u0, 0});
        std::uint32_t c = b.Add(d1 * radius + Vector3(0, -h, 0), d1, {u1, 0});
        std::uint32_t e = b.Add(d1 * radius + Vector3(0, h, 0), d1, {u1, 1});
        std::uint32_t f = b.Add(d0 * radius + Vector3(0, h, 0), d0, {u0, 1});
        b.Quad(a, c, e, f);
    }
    Disc(b, radius, -h, segments, Vector3::Down());
    Disc(b, radius, h, segments, Vector3::Up());
    return b.Finish("Cylinder", color, center);
}

// For radius 0.5 and height 1 the side normal at (1,0,0) is (1, 0.5, 0) before normalizing. The
// side runs along (-0.5, 1, 0) to the tip, and the dot product of the two is 0, so they are
// perpendicular.
std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments, const Color& color,
                                        const Vector3& center) {
    Builder b;
    segments = AtLeast(segments, 3);
    float h = height * 0.5f;
    // The side's normal leans up by the slope.
    auto slope = [&](const Vector3& d) { return Vector3(d.x * height, radius, d.z * height).Normalized(); };
    for (int i = 0; i < segments; ++i) {
        Vector3 d0 = Around(i, segments), d1 = Around(i + 1, segments);
        // Must be of unit length, since slope weighs it against the radius. At least three
        // segments keep d0 + d1 from vanishing.
        Vector3 mid = (d0 + d1).Normalized();
        std::uint32_t a = b.Add(d0 * radius + Vector3(0, -h, 0), slope(d0), {static_cast<float>(i) / segments, 0});
        std::uint32_t c = b.Add(d1 * radius + Vector3(0, -h, 0), slope(d1), {static_cast<float>(i + 1) / segments, 0});
        // Each segment has a tip vertex of its own, because no single normal suits all sides
        // meeting there.
        std::uint32_t tip = b.Add({0, h, 0}, slope(mid), {(i + 0.5f) / segments, 1});
        b.Tri(a, c, tip);
    }
    Disc(b, radius, -h, segments, Vector3::Down());
    return b.Finish("Cone", color, center);
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings, const Color& color,
                                          const Vector3& center) {
    Builder b;
    SphereRows(b, radius, AtLeast(segments, 3), AtLeast(rings, 2), 0.0f);
    return b.Finish("Sphere", color, center);
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int rings, const Color& color,
                                           const Vector3& center) {
    Builder b;
    rings = AtLeast(rings, 2);
    rings += rings % 2;  // the equator must be a row
    // Half the length of the straight wall: radius 0.5 and height 2 give 0.5, so the top lies at
    // 0.5 + 0.5 = 1, half the height. A height of at most twice the radius gives 0 and a plain
    // sphere.
    float gap = std::max(0.0f, height * 0.5f - radius);
    SphereRows(b, radius, AtLeast(segments, 3), rings, gap);
    return b.Finish("Capsule", color, center);
}

std::shared_ptr<Mesh> MeshBuilder::Build(const MeshShape& s) {
    switch (s.Kind) {
        case MeshShapeKind::Box: return Box(s.Size, s.VertexColor, s.Center);
        case MeshShapeKind::Plane: return Plane(s.Size.x, s.Size.z, s.Segments, s.VertexColor, s.Center);
        case MeshShapeKind::Cylinder: return Cylinder(s.Radius, s.Height, s.Segments, s.VertexColor, s.Center);
        case MeshShapeKind::Cone: return Cone(s.Radius, s.Height, s.Segments, s.VertexColor, s.Center);
        case MeshShapeKind::Sphere: return Sphere(s.Radius, s.Segments, s.Rings, s.VertexColor, s.Center);
        case MeshShapeKind::Capsule: return Capsule(s.Radius, s.Height, s.Segments, s.Rings, s.VertexColor, s.Center);
        case MeshShapeKind::None: break;
    }
    return nullptr;
}

namespace {
// A shape's identity: its measures bit for bit (a shape written twice the same way is one
// mesh; 0 and -0 are two, as their text is).
using ShapeKey = std::array<std::uint32_t, 15>;
// Every field counts, even one the kind ignores, so two spheres differing only in Size are two
// meshes. A field added to MeshShape must be added here too, or shapes differing only in it would
// share a mesh.
ShapeKey KeyOf(const MeshShape& s) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return {static_cast<std::uint32_t>(s.Kind), bits(s.Size.x), bits(s.Size.y), bits(s.Size.z), bits(s.Radius),
            bits(s.Height), static_cast<std::uint32_t>(s.Segments), static_cast<std::uint32_t>(s.Rings),
            bits(s.VertexColor.r), bits(s.VertexColor.g), bits(s.VertexColor.b), bits(s.VertexColor.a),
            bits(s.Center.x), bits(s.Center.y), bits(s.Center.z)};
}

std::map<ShapeKey, std::shared_ptr<Mesh>>& SharedCache() {
    static std::map<ShapeKey, std::shared_ptr<Mesh>> cache;
    return cache;
}
}  // namespace

// The cache holds a reference of its own, so a mesh outlives its last user until the cache is
// cleared.
std::shared_ptr<Mesh> MeshBuilder::Shared(const MeshShape& s) {
    if (s.Kind == MeshShapeKind::None) return nullptr;
    ShapeKey key = KeyOf(s);
    auto& cache = SharedCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto mesh = Build(s);
    cache.emplace(std::move(key), mesh);
    return mesh;
}

// Meshes still held elsewhere live on, but the next request for the same shape builds a different
// object.
void MeshBuilder::ClearSharedCache() { SharedCache().clear(); }

}  // namespace engine
