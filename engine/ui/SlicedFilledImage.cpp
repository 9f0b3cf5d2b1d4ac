/*
 * Draws a nine-sliced sprite of which only a share shows. PopulateMesh builds the whole sliced
 * picture in a scratch mesh, then cuts each quad to the rectangle from FilledRect and adds what is
 * left to the caller's mesh. The pointer test uses the same FilledRect, so the hit area follows
 * the drawn part.
 */
#include "engine/ui/SlicedFilledImage.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const Texture* SlicedFilledImage::MainTexture() const { return Sprite ? Sprite->Tex.get() : nullptr; }

// The sprite's size in units, with 100 pixels per unit as the neutral density: 200 pixels at 50
// per unit ask for 400.
float SlicedFilledImage::LayoutPreferred(int axis) const {
    if (!Sprite) return 0.0f;
    float ppu = Sprite->PixelsPerUnit > 0 ? Sprite->PixelsPerUnit / 100.0f : 1.0f;
    return (axis == 0 ? Sprite->TextureRect.width : Sprite->TextureRect.height) / ppu;
}

// The direction is the way the fill grows, so Left and Down must also move the origin. For x 10,
// width 100 and FillAmount 0.25, Left gives width 25 and x 85.
engine::Rect SlicedFilledImage::FilledRect(const engine::Rect& rect) const {
    float a = std::clamp(FillAmount, 0.0f, 1.0f);
    engine::Rect r = rect;
    switch (FillDirection) {
        case SlicedFillDirection::Right: r.width = rect.width * a; break;
        case SlicedFillDirection::Left:
            r.width = rect.width * a;
            r.x = rect.XMax() - r.width;
            break;
        case SlicedFillDirection::Up: r.height = rect.height * a; break;
        case SlicedFillDirection::Down:
            r.height = rect.height * a;
            r.y = rect.YMax() - r.height;
            break;
    }
    return r;
}

bool SlicedFilledImage::IsRaycastLocationValid(const Vector2& local) const {
    engine::Rect f = FilledRect(rectTransform()->GetRect());
    return local.x >= f.XMin() && local.x <= f.XMax() && local.y >= f.YMin() && local.y <= f.YMax();
}

void SlicedFilledImage::PopulateMesh(UiMesh& mesh, const engine::Rect& rect) const {
    if (FillAmount <= 0.0f) return;
    Vector2 uvMin, uvMax;
    Image::SpriteUV(Sprite.get(), uvMin, uvMax);
    Vector4 uvBorder;
    if (Sprite && Sprite->TextureRect.width > 0 && Sprite->TextureRect.height > 0)
        uvBorder = {Border.x / Sprite->TextureRect.width, Border.y / Sprite->TextureRect.height,
                    Border.z / Sprite->TextureRect.width, Border.w / Sprite->TextureRect.height};
    // Dividing the border by this turns its pixels into units: 20 pixels at 200 per unit and a
    // multiplier of 1 become 10.
    float ppu = (Sprite && Sprite->PixelsPerUnit > 0 ? Sprite->PixelsPerUnit / 100.0f : 1.0f) *
                (PixelsPerUnitMultiplier > 0.0f ? PixelsPerUnitMultiplier : 1.0f);
    UiMesh full;
    Image::AddSliced(full, rect, Border / ppu, uvBorder, uvMin, uvMax, Color32(Color), FillCenter);
    // Each slice is an axis-aligned quad with linear coordinates: cut it to the filled part.
    engine::Rect f = FilledRect(rect);
    for (size_t q = 0; q + 3 < full.Vertices.size(); q += 4) {
        const UiVertex& a = full.Vertices[q];      // bottom left
        const UiVertex& c = full.Vertices[q + 2];  // top right
        float x0 = std::max(a.Position.x, f.XMin()), x1 = std::min(c.Position.x, f.XMax());
        float y0 = std::max(a.Position.y, f.YMin()), y1 = std::min(c.Position.y, f.YMax());
        if (x1 <= x0 || y1 <= y0) continue;
        // Moves the texture coordinate with the cut edge, so the picture is cropped and not
        // squeezed: a quad from 0 to 100 with u 0.2 to 0.8, cut at 50, ends at u 0.5.
        auto u = [&](float x) {
            float w = c.Position.x - a.Position.x;
            return w != 0.0f ? a.UV.x + (c.UV.x - a.UV.x) * (x - a.Position.x) / w : a.UV.x;
        };
        auto v = [&](float y) {
            float h = c.Position.y - a.Position.y;
            return h != 0.0f ? a.UV.y + (c.UV.y - a.UV.y) * (y - a.Position.y) / h : a.UV.y;
        };
        mesh.AddQuad({x0, y0}, {x1, y1}, {u(x0), v(y0)}, {u(x1), v(y1)}, a.Col);
    }
}

}  // namespace engine
