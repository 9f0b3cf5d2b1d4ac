#pragma once
// The texture the interface's glyphs are rasterised into as they are first needed: white
// pixels whose alpha is the glyph's coverage, packed in rows. It grows when full (the glyphs
// keep their pixel places) up to a limit, and past that starts again empty (its generation
// changes, so laid-out texts lay themselves out again).
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

class FontAtlas {
public:
    explicit FontAtlas(int size = 512, int maxSize = 4096);

    // A free place for a w x h bitmap (rows from the top); false when even the largest
    // atlas is full.
    bool Reserve(int w, int h, int& x, int& y);
    // Copies coverage values (one byte a pixel, `w` a row) into the atlas.
    void Write(int x, int y, int w, int h, const std::uint8_t* coverage);
    // Forgets every glyph.
    void Reset();
    // A small solid block kept in every atlas: untextured graphics sample it, so they draw
    // in the same batch as the texts around them. Pixels (rows from the top).
    // The block's centre in pixels (the same across and down).
    static constexpr float WhiteCentre() { return kWhiteAt + kWhiteSize * 0.5f; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    std::uint64_t Generation() const { return _generation; }
    // The texture, with every glyph written so far.
    const std::shared_ptr<Texture>& GetTexture();
    std::uint8_t CoverageAt(int x, int y) const { return _coverage[static_cast<size_t>(y) * _width + x]; }

private:
    static constexpr int kWhiteAt = 1;  // the first place on the first shelf
    static constexpr int kWhiteSize = 4;
    void Grow();
    void PutWhite();

    int _width, _height, _maxSize;
    std::vector<std::uint8_t> _coverage;
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
    std::uint64_t _generation = 1;
    bool _dirty = true;
    std::shared_ptr<Texture> _texture;
};

}  // namespace engine
