#pragma once
// A strip left behind a moving object: a point is dropped whenever the object has moved
// MinVertexDistance from the last one, and each point lives `Time` seconds of game time.
// The head is the object's current position; widths and colours blend from head to tail.
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    TrailRenderer() { SetStepping(true); }

    float Time = 5.0f;
    float StartWidth = 1.0f;
    float EndWidth = 0.0f;
    engine::Color StartColor = engine::Color::White();
    engine::Color EndColor = engine::Color(1, 1, 1, 0);
    float MinVertexDistance = 0.1f;
    bool Emitting = true;

    // Removes every point (a teleported object leaves no streak).
    void Clear() { _points.clear(); }
    int PositionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const;

    Bounds WorldBounds() const override;
    bool HasGeometry() const override { return !_points.empty(); }
    void Draw(RenderContext& ctx) override;
    void Simulate(float dt) override;

protected:
    const Material& DefaultMaterial() const override;

private:
    struct Point {
        Vector3 Position;
        float Age;
    };
    std::vector<Point> _points;  // oldest first
};

}  // namespace engine
