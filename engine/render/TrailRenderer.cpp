/*
 * Records where an object has been as a list of ageing points and draws them as a ribbon. Simulate
 * ages and expires points, then may append one; Draw walks the list backwards from the transform's
 * live position and hands the path to Ribbon. Bounds start at that position too, covering the
 * stretch not yet recorded.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/render/Ribbon.h"
#include "engine/scene/GameObject.h"

namespace engine {

const Material& TrailRenderer::DefaultMaterial() const {
    static const Material m = [] {
        Material mat("Default-Trail", ShaderKind::Unlit);
        mat.Transparent = true;
        return mat;
    }();
    return m;
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? _points[static_cast<size_t>(index)].Position : Vector3::Zero();
}

void TrailRenderer::Simulate(float dt) {
    for (auto& p : _points) p.Age += dt;
    float life = std::max(0.0f, Time);
    // Runs before the Emitting test, so a trail that stopped emitting still fades out; remove_if
    // keeps the oldest-first order.
    _points.erase(std::remove_if(_points.begin(), _points.end(), [life](const Point& p) { return p.Age >= life; }),
                  _points.end());
    if (!Emitting || !transform() || life <= 0.0f) return;
    Vector3 here = transform()->Position();
    if (_points.empty() || Vector3::Distance(_points.back().Position, here) >= MinVertexDistance)
        _points.push_back({here, 0.0f});
}

Bounds TrailRenderer::WorldBounds() const {
    Vector3 head = transform() ? transform()->Position() : Vector3::Zero();
    Bounds b(head, Vector3::Zero());
    for (const auto& p : _points) b.Encapsulate(p.Position);
    float w = std::max(StartWidth, EndWidth);
    // Half the wider end on each axis: widths 1 and 0 add 0.5.
    b.extents += Vector3(w, w, w) * 0.5f;
    return b;
}

void TrailRenderer::Draw(RenderContext& ctx) {
    if (_points.empty()) return;
    // Head first: the object's position, then the points from newest to oldest.
    std::vector<Vector3> path;
    path.reserve(_points.size() + 1);
    if (transform()) path.push_back(transform()->Position());
    // A point just dropped where the object stands would repeat the head as a segment of no
    // length.
    for (auto it = _points.rbegin(); it != _points.rend(); ++it)
        if (path.empty() || Vector3::Distance(path.back(), it->Position) > 1e-6f) path.push_back(it->Position);
    if (path.size() < 2) return;
    Ribbon::DrawGradient(ctx.Device, ctx.CameraPosition, path, StartWidth, EndWidth, StartColor, EndColor, MakeState());
}

}  // namespace engine
