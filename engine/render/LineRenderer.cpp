/*
 * Holds a list of points and turns it into a camera-facing gradient strip. Points are stored as
 * given; bounds and drawing both convert them through the same helper, so culling and the drawn
 * strip agree on where the line is. Fewer than two points draw nothing.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/Ribbon.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Built on first use and then shared by the lines that fall back on it.
const Material& LineRenderer::DefaultMaterial() const {
    static const Material m = [] {
        Material mat("Default-Line", ShaderKind::Unlit);
        mat.Transparent = true;
        return mat;
    }();
    return m;
}

// A negative count empties the list; unclamped, the cast to size_t would ask for an enormous size.
void LineRenderer::SetPositionCount(int count) { Positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < PositionCount()) Positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? Positions[static_cast<size_t>(index)] : Vector3::Zero();
}

namespace {
Vector3 ToWorld(const LineRenderer& l, const Vector3& p) {
    return l.UseWorldSpace || !l.transform() ? p : l.transform()->TransformPoint(p);
}
}  // namespace

Bounds LineRenderer::WorldBounds() const {
    if (Positions.empty()) return Bounds(transform() ? transform()->Position() : Vector3::Zero(), Vector3::Zero());
    // The box starts at a real point; starting at the origin would stretch it there.
    Vector3 first = ToWorld(*this, Positions[0]);
    Bounds b(first, Vector3::Zero());
    for (const auto& p : Positions) b.Encapsulate(ToWorld(*this, p));
    // Half the wider end is added on each side: widths 0.1 and 0.3 grow the extents by 0.15.
    float w = std::max(StartWidth, EndWidth);
    b.extents += Vector3(w, w, w) * 0.5f;
    return b;
}

void LineRenderer::Draw(RenderContext& ctx) {
    if (!HasGeometry()) return;
    std::vector<Vector3> path;
    path.reserve(Positions.size());
    for (const auto& p : Positions) path.push_back(ToWorld(*this, p));
    Ribbon::DrawGradient(ctx.Device, ctx.CameraPosition, path, StartWidth, EndWidth, StartColor, EndColor, MakeState());
}

}  // namespace engine
