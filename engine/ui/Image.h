#pragma once
// A picture in the interface: a sprite (or plain colour) drawn simple (stretched), sliced
// (nine pieces whose borders keep their size) or filled (a share of it, by fill amount,
// horizontally, vertically or radially).
#include <memory>

#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Where a fill starts. Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial90: the
// corner BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3. Radial180: the edge Bottom 0,
// Left 1, Top 2, Right 3. Radial360: the edge Bottom 0, Right 1, Top 2, Left 3.

class Image : public Graphic {
public:
    std::shared_ptr<engine::Sprite> Sprite;
    ImageType Type = ImageType::Simple;
    bool PreserveAspect = false;
    bool FillCenter = true;
    engine::FillMethod FillMethod = engine::FillMethod::Radial360;
    float FillAmount = 1.0f;
    bool FillClockwise = true;
    int FillOrigin = 0;
    // The sprite's borders for slicing, in its pixels: left, bottom, right, top.
    Vector4 Border;
    float PixelsPerUnitMultiplier = 1.0f;

    const Texture* MainTexture() const override;
    void PopulateMesh(UiMesh& mesh, const engine::Rect& rect) const override;
    float LayoutMin(int axis) const override { return 0.0f; }
    float LayoutPreferred(int axis) const override;

    // Sizes the rect transform to the sprite's pixels.
    void SetNativeSize();

    // The sprite's corners in texture coordinates: bottom left, top right.
    static void SpriteUV(const engine::Sprite* sprite, Vector2& uvMin, Vector2& uvMax);
    // Nine-slice geometry: borders in local units, shrunk when the rectangle is smaller.
    static void AddSliced(UiMesh& mesh, const engine::Rect& rect, const Vector4& border, const Vector4& uvBorder,
                          const Vector2& uvMin, const Vector2& uvMax, Color32 c, bool fillCenter);

private:
    engine::Rect DrawingRect(const engine::Rect& rect) const;
    Vector4 BorderInUnits() const;
};

// Radial and linear fills shared by the images and the widgets: the part of `rect` that
// `amount` of it covers, texture coordinates mapped linearly over uvMin..uvMax.
class ImageFill {
public:
    static void Linear(UiMesh& mesh, const engine::Rect& rect, const Vector2& uvMin, const Vector2& uvMax,
                       Color32 c, bool vertical, bool fromEnd, float amount);
    static void Radial(UiMesh& mesh, const engine::Rect& rect, const Vector2& uvMin, const Vector2& uvMax,
                       Color32 c, FillMethod method, int origin, bool clockwise, float amount);
};

}  // namespace engine
