#pragma once
// A picture for world sprites: a rectangle of a texture, its pivot and its pixels per unit.
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
public:
    std::shared_ptr<Texture> Tex;
    Rect TextureRect;                     // pixels, (0, 0) at the texture's bottom left
    Vector2 Pivot = {0.5f, 0.5f};         // share of the rectangle
    float PixelsPerUnit = 100.0f;
    std::string Name;

    // The whole texture, pivot in the middle.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> tex, float pixelsPerUnit = 100.0f);
    // Resources::Load<Sprite>("sprites/coin"): the whole picture of data/sprites/coin.png; when
    // there is no such picture, the rectangle named "coin" of the folder's sheet: the picture
    // data/sprites/sheet.png with its rectangles in data/sprites/sheet.json,
    //   {"sprites": {"coin": {"rect": [x, y, w, h], "pivot": [0.5, 0.5]}, ...}}
    // (pixels from the picture's bottom left; the pivot is optional). The sprites of one sheet
    // share its texture, so the interface draws them together.
    static std::shared_ptr<Sprite> LoadResource(std::string_view path);

    // Size in world units.
    Vector2 Size() const;
};

}  // namespace engine
