/*
 * Turns a path of points into a strip of quads facing the camera, by pushing two vertices per
 * point apart sideways. DrawGradient spreads width and colour along the path, passes the points
 * through Build and hands the result to the device. The vertices are already in world space, hence
 * the identity matrix.
 */
#include "engine/render/Ribbon.h"

namespace engine {

void Ribbon::Build(const std::vector<RibbonPoint>& pts, const Vector3& cam, std::vector<Vertex>& v,
                   std::vector<std::uint32_t>& idx) {
    if (pts.size() < 2) return;
    // Indices count from here because the buffer may already hold other vertices.
    auto base = static_cast<std::uint32_t>(v.size());
    Vector3 lastSide = Vector3::Right();
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vector3& p = pts[i].Position;
        // Interior points use the direction between both neighbours, which smooths the corners;
        // the ends use their single segment. With three points, the middle one takes point 2 minus
        // point 0.
        Vector3 tangent = pts[i + 1 < pts.size() ? i + 1 : i].Position - pts[i > 0 ? i - 1 : 0].Position;
        Vector3 side = Vector3::Cross(tangent, cam - p);
        // Looking straight along the line (or repeated points): keep the last good side.
        if (side.SqrMagnitude() > 1e-12f) lastSide = side.Normalized();
        Vector3 half = lastSide * (pts[i].Width * 0.5f);
        float u = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        Color32 c(pts[i].Col);
        Vector3 n = (cam - p).SqrMagnitude() > 0.0f ? (cam - p).Normalized() : Vector3::Up();
        v.push_back({p - half, n, c, {u, 0.0f}});
        v.push_back({p + half, n, c, {u, 1.0f}});
    }
    for (std::uint32_t i = 0; i + 1 < pts.size(); ++i) {
        std::uint32_t a = base + i * 2;
        // With base 0, the first segment gives triangles 0, 1, 3 and 0, 3, 2.
        idx.insert(idx.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

void Ribbon::DrawGradient(RenderDevice& device, const Vector3& cameraPosition, const std::vector<Vector3>& path,
                          float startWidth, float endWidth, const Color& startColor, const Color& endColor,
                          DrawState state) {
    if (path.size() < 2) return;
    std::vector<RibbonPoint> pts;
    pts.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        // Progress goes by point index, not by distance, so unevenly spaced points stretch the
        // gradient.
        float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
        pts.push_back({path[i], startWidth + (endWidth - startWidth) * t, Color::LerpUnclamped(startColor, endColor, t)});
    }
    std::vector<Vertex> v;
    std::vector<std::uint32_t> idx;
    Build(pts, cameraPosition, v, idx);
    state.CullBack = false;
    state.Fog = false;
    device.DrawVertices(v, idx, Matrix4x4::Identity(), state);
}

}  // namespace engine
