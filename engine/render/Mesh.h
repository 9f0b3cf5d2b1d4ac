#pragma once
// Triangle mesh data: positions, normals, vertex colours, texture coordinates and indices.
// Front faces wind clockwise seen from outside (the normal side). Every change bumps
// Version(), so a device re-uploads the mesh and a static batch is rebuilt.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }
    std::string Name;

    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Color>& Colors() const { return _colors; }
    const std::vector<Vector2>& UV() const { return _uv; }
    const std::vector<std::uint32_t>& Triangles() const { return _triangles; }
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    int TriangleCount() const { return static_cast<int>(_triangles.size() / 3); }

    // Setting the vertices recomputes the bounds. Normals, colours and coordinates shorter
    // than the vertex list read as up, white and zero for the missing entries.
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetColors(std::vector<Color> c);
    void SetUV(std::vector<Vector2> uv);
    // Indices past the vertex list are dropped whole triangles at a time, with a warning.
    void SetTriangles(std::vector<std::uint32_t> t);
    void Clear();

    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return _bounds; }

    // Vertex i's attributes with the defaults for missing entries.
    Vector3 NormalAt(size_t i) const { return i < _normals.size() ? _normals[i] : Vector3::Up(); }
    Color ColorAt(size_t i) const { return i < _colors.size() ? _colors[i] : Color::White(); }
    Vector2 UVAt(size_t i) const { return i < _uv.size() ? _uv[i] : Vector2::Zero(); }

    // Appends `other` transformed by `m` (normals by its inverse transpose).
    void Append(const Mesh& other, const Matrix4x4& m);

    // Ids of meshes destroyed since the last call, so a device frees their buffers.
    static std::vector<std::uint64_t> TakeReleased();

private:
    void Touch() { ++_version; }
    std::uint64_t _id;
    std::uint64_t _version = 1;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Color> _colors;
    std::vector<Vector2> _uv;
    std::vector<std::uint32_t> _triangles;
    Bounds _bounds;
};

}  // namespace engine
