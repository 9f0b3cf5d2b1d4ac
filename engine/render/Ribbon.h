#pragma once
// Camera-facing strips through a list of points, for lines and trails.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderDevice.h"

namespace engine {

struct RibbonPoint {
    Vector3 Position;
    float Width = 0.1f;
    Color Col = Color::White();
};

class Ribbon {
public:
    // Appends two vertices per point and two triangles per segment; fewer than two points
    // add nothing.
    static void Build(const std::vector<RibbonPoint>& points, const Vector3& cameraPosition,
                      std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices);
    // Draws a strip through world points whose width and colour run from start to end, two-sided
    // and without fog (lines and trails).
    static void DrawGradient(RenderDevice& device, const Vector3& cameraPosition, const std::vector<Vector3>& path,
                             float startWidth, float endWidth, const Color& startColor, const Color& endColor,
                             DrawState state);
};

}  // namespace engine
