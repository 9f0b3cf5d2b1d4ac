#pragma once
// The triangles a graphic is drawn with, in its rect transform's local space (or, once
// placed, in screen pixels), with colours and texture coordinates.
#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct UiVertex {
    Vector3 Position;
    Color32 Col = Color32(255, 255, 255, 255);
    Vector2 UV;
};

class UiMesh {
public:
    std::vector<UiVertex> Vertices;
    std::vector<std::uint32_t> Indices;

    void Clear() {
        Vertices.clear();
        Indices.clear();
    }
    bool Empty() const { return Indices.empty(); }
    std::uint32_t AddVertex(const Vector3& p, Color32 c, const Vector2& uv) {
        Vertices.push_back({p, c, uv});
        return static_cast<std::uint32_t>(Vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        Indices.push_back(a);
        Indices.push_back(b);
        Indices.push_back(c);
    }
    // An axis-aligned quad; the texture coordinates map linearly from corner to corner.
    void AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax, Color32 c) {
        std::uint32_t i = AddVertex({min.x, min.y, 0}, c, uvMin);
        AddVertex({min.x, max.y, 0}, c, {uvMin.x, uvMax.y});
        AddVertex({max.x, max.y, 0}, c, uvMax);
        AddVertex({max.x, min.y, 0}, c, {uvMax.x, uvMin.y});
        AddTriangle(i, i + 1, i + 2);
        AddTriangle(i + 2, i + 3, i);
    }
    // A quad with a colour per corner: bottom left, top left, top right, bottom right.
    void AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                 const Color32 corners[4]) {
        std::uint32_t i = AddVertex({min.x, min.y, 0}, corners[0], uvMin);
        AddVertex({min.x, max.y, 0}, corners[1], {uvMin.x, uvMax.y});
        AddVertex({max.x, max.y, 0}, corners[2], uvMax);
        AddVertex({max.x, min.y, 0}, corners[3], {uvMax.x, uvMin.y});
        AddTriangle(i, i + 1, i + 2);
        AddTriangle(i + 2, i + 3, i);
    }
};

}  // namespace engine
