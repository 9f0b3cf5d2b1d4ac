#pragma once
// A nine-sliced picture that fills by an amount: the sliced geometry (borders keep their
// size) cut at FillAmount of the rectangle along the fill direction, so a progress bar with
// rounded ends grows from one end without stretching them.
#include <memory>

#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class SlicedFillDirection { Right, Left, Up, Down };

class SlicedFilledImage : public Graphic {
public:
    std::shared_ptr<engine::Sprite> Sprite;
    // The sprite's borders in its pixels: left, bottom, right, top.
    Vector4 Border;
    float PixelsPerUnitMultiplier = 1.0f;
    SlicedFillDirection FillDirection = SlicedFillDirection::Right;
    float FillAmount = 1.0f;
    bool FillCenter = true;

    const Texture* MainTexture() const override;
    void PopulateMesh(UiMesh& mesh, const engine::Rect& rect) const override;
    // Only the filled part catches the pointer.
    bool IsRaycastLocationValid(const Vector2& local) const override;
    float LayoutPreferred(int axis) const override;

    // The filled part of a rectangle.
    engine::Rect FilledRect(const engine::Rect& rect) const;
};

}  // namespace engine
