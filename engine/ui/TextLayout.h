#pragma once
// Lays a text out in a rectangle: rich-text tags (<color=#RRGGBB[AA]> or a colour name,
// <size=N>, <b> and <i>, each closed by its </tag>; anything else is shown as written), line
// breaks ("\n", and wrapping at spaces or between Chinese characters), alignment and the
// vertical overflow. The result is one quad per visible character, in the rectangle's space.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    float FontSize = 14.0f;
    engine::Color Color = engine::Color::White();
    TextAnchor Alignment = TextAnchor::UpperLeft;
    float LineSpacing = 1.0f;
    bool RichText = true;
    HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode VerticalOverflow = VerticalWrapMode::Truncate;
    // Screen pixels per unit, so glyphs are rasterised at the size they show.
    float PixelScale = 1.0f;

    bool operator==(const TextSettings&) const = default;
};

struct LaidGlyph {
    char32_t Codepoint = 0;
    int CharIndex = 0;  // among the text's characters, tags left out
    int Line = 0;
    // The quad, in the rectangle's space (y up), and its place in the atlas (pixels).
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    int AtlasX = 0, AtlasY = 0, Width = 0, Height = 0;
    Color32 Col;               // the settings' colour, or the <color> tag's
    bool TagColour = false;    // coloured by a tag
};

struct TextLayout {
    std::vector<LaidGlyph> Glyphs;
    int LineCount = 0;
    int CharacterCount = 0;  // characters shown, spaces and line breaks included, tags not
    // The extent the text needs: widest line and the lines' total height.
    float Width = 0, Height = 0;
    std::uint64_t AtlasGeneration = 0;

    static TextLayout Build(std::string_view text, const TextSettings& settings, const engine::Rect& rect, Font& font);
    // The text with its tags taken out (what is shown).
    static std::string StripTags(std::string_view text);
};

}  // namespace engine
