#pragma once
// Effects that add to the triangles of a graphic on the same object: a shadow (a copy of
// them, offset and coloured, drawn below) and an outline (four such copies).
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class BaseMeshEffect : public UiBehaviour {
public:
    UiRole Role() const override { return UiRole::MeshEffect; }
    virtual void ModifyMesh(UiMesh& mesh) const = 0;
};

class Shadow : public BaseMeshEffect {
public:
    engine::Color EffectColor = engine::Color(0.0f, 0.0f, 0.0f, 0.5f);
    Vector2 EffectDistance = {1.0f, -1.0f};
    // The copy's alpha is also multiplied by the graphic's own.
    bool UseGraphicAlpha = true;

    void ModifyMesh(UiMesh& mesh) const override;

protected:
    // Appends a copy of vertices [0, count) and of their triangles, offset by (x, y).
    void AddCopy(UiMesh& mesh, size_t vertexCount, size_t indexCount, float x, float y) const;
    // Moves the copies (everything past the original triangles) in front of the original.
    static void PutCopiesFirst(UiMesh& mesh, size_t vertexCount, size_t indexCount);
};

class Outline : public Shadow {
public:
    void ModifyMesh(UiMesh& mesh) const override;
};

}  // namespace engine
