#pragma once
// Something the interface draws: a colour, whether it catches the pointer, and the triangles
// it is drawn with. Its rect transform places it; canvas groups above it fade it; a mask
// above it clips it. Shadows and outlines on the same object add to its triangles.
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Texture;

class Graphic : public UiBehaviour, public ILayoutElement {
public:
    engine::Color Color = engine::Color::White();
    bool RaycastTarget = true;

    UiRole Role() const override { return UiRole::Graphic; }
    Canvas* canvas() const;

    // The texture the triangles sample; none draws with white.
    virtual const Texture* MainTexture() const { return nullptr; }
    // The graphic's own triangles for its rectangle, in local space.
    virtual void PopulateMesh(UiMesh& mesh, const engine::Rect& rect) const;
    // Its triangles with the mesh effects of its object applied.
    void BuildMesh(UiMesh& mesh) const;
    // Whether a point inside the rectangle (local space) counts as a hit.
    virtual bool IsRaycastLocationValid(const Vector2& local) const { return true; }

    // A colour multiplied in on top of Color: the selectables' press and hover tint.
    const engine::Color& StateTint() const { return _stateTint; }
    void SetStateTint(const engine::Color& c) { _stateTint = c; }

    // Draw order of the last frame within its canvas layer; -1 when it was not drawn.
    int Depth() const { return _depth; }

private:
    friend class UiRenderer;
    engine::Color _stateTint = engine::Color::White();
    int _depth = -1;
};

}  // namespace engine
