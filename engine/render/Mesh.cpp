/*
 * Holds vertex attributes, triangle indices and bounds under an id that belongs to one Mesh object
 * for its lifetime. Changes to the geometry end with Touch, while the id stays the same. Vertices
 * have to be set before triangles, because indices are checked against the vertex list of that
 * moment, and normals are computed from both. Destroyed meshes leave their ids to be collected
 * through TakeReleased.
 */
#include "engine/render/Mesh.h"

#include "engine/log/Log.h"
#include "engine/render/DeviceIds.h"

namespace engine {

Mesh::Mesh() : _id(DeviceIds::Of<Mesh>().Next()) {}

// A copy takes a fresh id: sharing one would tie two meshes to the same device data and release
// the id twice.
Mesh::Mesh(const Mesh& o)
    : Name(o.Name),
      _id(DeviceIds::Of<Mesh>().Next()),
      _vertices(o._vertices),
      _normals(o._normals),
      _colors(o._colors),
      _uv(o._uv),
      _triangles(o._triangles),
      _bounds(o._bounds) {}

// The target keeps its own id, so Touch is needed to show that the id now stands for other
// geometry.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    Name = o.Name;
    _vertices = o._vertices;
    _normals = o._normals;
    _colors = o._colors;
    _uv = o._uv;
    _triangles = o._triangles;
    _bounds = o._bounds;
    Touch();
    return *this;
}

Mesh::~Mesh() { DeviceIds::Of<Mesh>().Release(_id); }

std::vector<std::uint64_t> Mesh::TakeReleased() { return DeviceIds::Of<Mesh>().TakeReleased(); }

void Mesh::SetVertices(std::vector<Vector3> v) {
    _vertices = std::move(v);
    RecalculateBounds();
    Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    _normals = std::move(n);
    Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
    _colors = std::move(c);
    Touch();
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    _uv = std::move(uv);
    Touch();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> t) {
    // Leftover indices that form no whole triangle are cut off. With 4 vertices, {0,1,2, 0,2,4, 1}
    // has 7 indices, so 6 are looked at; the second triangle goes because 4 is out of range, and
    // {0,1,2} is kept.
    size_t whole = t.size() - t.size() % 3;
    std::vector<std::uint32_t> kept;
    kept.reserve(whole);
    bool dropped = whole != t.size();
    for (size_t i = 0; i < whole; i += 3) {
        if (t[i] >= _vertices.size() || t[i + 1] >= _vertices.size() || t[i + 2] >= _vertices.size()) {
            dropped = true;
            continue;
        }
        kept.insert(kept.end(), {t[i], t[i + 1], t[i + 2]});
    }
    if (dropped) Log::Warningf("Mesh '{}': triangles outside its {} vertices dropped", Name, _vertices.size());
    _triangles = std::move(kept);
    Touch();
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _colors.clear();
    _uv.clear();
    _triangles.clear();
    _bounds = Bounds();
    Touch();
}

// Sums the face normals at each shared vertex, giving smooth shading. The cross product is left
// unnormalised, and its length is twice the triangle's area, so large faces weigh more. Vertices
// in no triangle, or whose faces cancel out, get the up vector.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(_vertices.size(), Vector3::Zero());
    for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        const Vector3& a = _vertices[_triangles[i]];
        const Vector3& b = _vertices[_triangles[i + 1]];
        const Vector3& c = _vertices[_triangles[i + 2]];
        // Clockwise front faces: this cross product points out of the front.
        Vector3 face = Vector3::Cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) n[_triangles[i + k]] += face;
    }
    for (auto& v : n) v = v.SqrMagnitude() > 0.0f ? v.Normalized() : Vector3::Up();
    _normals = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    Vector3 mn = _vertices[0], mx = _vertices[0];
    for (const auto& v : _vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    _bounds.SetMinMax(mn, mx);
}

void Mesh::Append(const Mesh& o, const Matrix4x4& m) {
    // Taken before any vertex is added: it shifts the incoming indices and marks where the new
    // points begin.
    auto base = static_cast<std::uint32_t>(_vertices.size());
    size_t count = o._vertices.size();
    // Keep the attribute lists as long as the vertex list, so appended defaults line up.
    _normals.resize(_vertices.size(), Vector3::Up());
    _colors.resize(_vertices.size(), Color::White());
    _uv.resize(_vertices.size(), Vector2::Zero());
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // the direction (1, 1, 0) into (0.5, 1, 0) before normalising.
    Matrix4x4 normalMatrix = m.Inverse().Transpose();
    for (size_t i = 0; i < count; ++i) {
        _vertices.push_back(m.MultiplyPoint3x4(o._vertices[i]));
        Vector3 n = normalMatrix.MultiplyVector(o.NormalAt(i));
        _normals.push_back(n.SqrMagnitude() > 0.0f ? n.Normalized() : Vector3::Up());
        _colors.push_back(o.ColorAt(i));
        _uv.push_back(o.UVAt(i));
    }
    // A mirroring transform turns the winding over; swap two corners to keep fronts in front.
    bool mirrored = m.Determinant() < 0.0f;
    for (size_t i = 0; i + 2 < o._triangles.size(); i += 3) {
        // With 4 vertices already here, triangle 0, 1, 2 becomes 4, 5, 6, or 4, 6, 5 when
        // mirrored.
        std::uint32_t a = base + o._triangles[i], b = base + o._triangles[i + 1], c = base + o._triangles[i + 2];
        if (mirrored) std::swap(b, c);
        _triangles.insert(_triangles.end(), {a, b, c});
    }
    // Grow the bounds by the new points only: batching appends thousands of meshes.
    if (base == 0) {
        // With no earlier points the old box means nothing, and merging with it could stretch the
        // result, so it is built afresh.
        RecalculateBounds();
    } else {
        Vector3 mn = _bounds.Min(), mx = _bounds.Max();
        for (size_t i = base; i < _vertices.size(); ++i) {
            mn = Vector3::Min(mn, _vertices[i]);
            mx = Vector3::Max(mx, _vertices[i]);
        }
        _bounds.SetMinMax(mn, mx);
    }
    Touch();
}

}  // namespace engine
