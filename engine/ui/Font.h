#pragma once
// The interface's typeface: a chain of font files, each code point drawn by the first that
// has it (DejaVu Sans for Latin, WenQuanYi Micro Hei for Chinese), with glyphs rasterised
// into one atlas the first time a text needs them at a size. Chinese has far too many glyphs
// to bake them all up front.
//
// The font files come from Font::SetDefaultFiles (the game's setting), else the PF_FONTS
// environment variable (paths separated by ':'), else the system's font folders.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/FontAtlas.h"

namespace engine {

class Texture;

// One font file (one face of a collection).
class FontFace {
public:
    static std::shared_ptr<FontFace> Load(const std::string& file, int index = 0);
    ~FontFace();

    const std::string& File() const { return _file; }
    // 0 when the face has no glyph for the code point.
    int GlyphIndex(char32_t codepoint) const;
    // Pixels per font unit for a size in pixels per em.
    float Scale(float size) const;
    float Ascent(float size) const;   // above the baseline
    float Descent(float size) const;  // below it (positive)
    float LineGap(float size) const;
    float Advance(int glyph, float size) const;
    float Kerning(int left, int right, float size) const;
    // The glyph's bitmap box at a scale, pixels, y down from the baseline.
    void BitmapBox(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const;
    void Rasterize(int glyph, float scale, std::uint8_t* out, int w, int h) const;

private:
    FontFace() = default;
    struct Impl;
    std::string _file;
    std::vector<std::uint8_t> _data;
    std::unique_ptr<Impl> _impl;
};

// A glyph placed in the atlas at one raster size. Box: pixels from the pen on the baseline,
// y up (left, bottom, right, top).
struct Glyph {
    bool Found = false;  // some face has it (else the first face's missing-glyph box)
    int Face = 0;
    int Index = 0;
    float Left = 0, Bottom = 0, Right = 0, Top = 0;
    int AtlasX = 0, AtlasY = 0, Width = 0, Height = 0;  // pixels, rows from the top
    bool Empty() const { return Width == 0 || Height == 0; }
};

class Font {
public:
    // The shared interface font (made on first use from the default files).
    static std::shared_ptr<Font> Default();
    // The shared font when something has made it already, else none.
    static Font* DefaultIfLoaded();
    static std::shared_ptr<Font> FromFiles(const std::vector<std::string>& files);
    // The setting: font files to use instead of the system's, in order. Forgets the shared font.
    static void SetDefaultFiles(std::vector<std::string> files);
    // The files the default font is made from.
    static std::vector<std::string> DefaultFiles();

    bool HasFaces() const { return !_faces.empty(); }
    const std::vector<std::shared_ptr<FontFace>>& Faces() const { return _faces; }

    // The face and glyph index that draw a code point.
    void Find(char32_t codepoint, int& face, int& index);
    // The glyph at a raster size in pixels, rasterised into the atlas on first use.
    const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
    // Metrics of the first face at a size: the line's height above and below the baseline.
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;
    float Advance(char32_t codepoint, float size);
    float Kerning(char32_t left, char32_t right, float size);

    FontAtlas& Atlas() { return _atlas; }
    const Texture* AtlasTexture() { return _atlas.GetTexture().get(); }

private:
    std::vector<std::shared_ptr<FontFace>> _faces;
    std::unordered_map<char32_t, std::pair<int, int>> _lookup;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    FontAtlas _atlas;
    std::uint64_t _atlasGeneration = 0;
};

}  // namespace engine
