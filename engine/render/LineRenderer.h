#pragma once
// A strip through a list of points, facing the camera, with widths and colours blended from
// the first point to the last. Unlit and blended.
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    std::vector<Vector3> Positions;
    bool UseWorldSpace = true;  // otherwise the points move with the object
    float StartWidth = 0.1f;
    float EndWidth = 0.1f;
    engine::Color StartColor = engine::Color::White();
    engine::Color EndColor = engine::Color::White();

    int PositionCount() const { return static_cast<int>(Positions.size()); }
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (a zero vector is read).
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> points) { Positions = std::move(points); }

    Bounds WorldBounds() const override;
    bool HasGeometry() const override { return Positions.size() >= 2; }
    void Draw(RenderContext& ctx) override;

protected:
    const Material& DefaultMaterial() const override;
};

}  // namespace engine
