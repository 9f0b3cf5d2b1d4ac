/*
 * Turns a string into textured glyph quads through TextLayout. Drawing and measuring both go
 * through Cached, with separate slots for the drawn layout, the preferred width and the preferred
 * height, because they differ in settings or rectangle and would evict one another from a shared
 * slot.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

engine::Font& Text::UsedFont() const { return Font ? *Font : *engine::Font::Default(); }

TextSettings Text::Settings() const {
    TextSettings st;
    st.FontSize = static_cast<float>(FontSize > 0 ? FontSize : 1);
    st.Alignment = Alignment;
    st.LineSpacing = LineSpacing;
    st.RichText = RichText;
    st.HorizontalOverflow = HorizontalOverflow;
    st.VerticalOverflow = VerticalOverflow;
    Canvas* c = canvas();
    st.PixelScale = c ? c->scaleFactor() : 1.0f;
    return st;
}

const TextLayout& Text::Cached(Cache& c, const engine::Rect& rect, const TextSettings& st) const {
    engine::Font& font = UsedFont();
    // The glyphs hold pixel places in the atlas, so a new atlas generation makes the layout stale
    // even when the text is the same.
    if (!c.valid || c.font != &font || c.layout.AtlasGeneration != font.Atlas().Generation() || !(c.settings == st) ||
        c.rect != rect || c.text != _text) {
        c.layout = TextLayout::Build(_text, st, rect, font);
        c.text = _text;
        c.settings = st;
        c.rect = rect;
        c.font = &font;
        c.valid = true;
    }
    return c.layout;
}

const TextLayout& Text::Layout() const { return Cached(_layout, rectTransform()->GetRect(), Settings()); }

float Text::PreferredWidth() const {
    TextSettings st = Settings();
    st.HorizontalOverflow = HorizontalWrapMode::Overflow;
    st.VerticalOverflow = VerticalWrapMode::Overflow;
    // Without wrapping or truncation the rectangle does not affect Width, so a fixed empty one
    // keeps this slot valid when the label is resized.
    return Cached(_width, engine::Rect(0, 0, 0, 0), st).Width;
}

float Text::PreferredHeight() const {
    TextSettings st = Settings();
    st.VerticalOverflow = VerticalWrapMode::Overflow;
    engine::Rect r = rectTransform()->GetRect();
    return Cached(_height, engine::Rect(0, 0, r.width, 0), st).Height;
}

const Texture* Text::MainTexture() const { return UsedFont().AtlasTexture(); }

void Text::PopulateMesh(UiMesh& mesh, const engine::Rect& rect) const {
    const TextLayout& layout = Cached(_layout, rect, Settings());
    FontAtlas& atlas = UsedFont().Atlas();
    // Building the layout asks the font for glyphs, so the atlas is measured only after Cached.
    float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
    Color32 base(Color);
    for (const LaidGlyph& g : layout.Glyphs) {
        Color32 c = base;
        // A tag's colour replaces the label's but still fades with its alpha. Adding 127 rounds
        // the division: alpha 200 under 99 gives 78, not 77.
        if (g.TagColour) c = Color32(g.Col.r, g.Col.g, g.Col.b, static_cast<std::uint8_t>((g.Col.a * base.a + 127) / 255));
        // Atlas rows run from the top; so do texture coordinates' v.
        Vector2 uvMin(g.AtlasX / aw, (g.AtlasY + g.Height) / ah);
        Vector2 uvMax((g.AtlasX + g.Width) / aw, g.AtlasY / ah);
        mesh.AddQuad({g.X0, g.Y0}, {g.X1, g.Y1}, uvMin, uvMax, c);
    }
}

}  // namespace engine
