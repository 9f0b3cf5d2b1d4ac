/*
 * Packs bitmaps left to right on shelves, each as tall as its tallest bitmap, in a
 * one-byte-a-pixel buffer. `Reserve` hands out a place, `Write` fills it and marks the buffer
 * dirty, and `GetTexture` rebuilds the texture only then.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr int kPadding = 1;  // keeps neighbours out of bilinear sampling
}

FontAtlas::FontAtlas(int size, int maxSize)
    : _width(size), _height(size), _maxSize(std::max(size, maxSize)), _coverage(static_cast<size_t>(size) * size, 0) {
    PutWhite();
}

// Has to be the first reservation on an empty atlas: that puts the block at (1, 1), where
// `WhiteCentre` expects it.
void FontAtlas::PutWhite() {
    int x = 0, y = 0;
    Reserve(kWhiteSize, kWhiteSize, x, y);
    std::vector<std::uint8_t> solid(kWhiteSize * kWhiteSize, 255);
    Write(x, y, kWhiteSize, kWhiteSize, solid.data());
}

void FontAtlas::Reset() {
    std::fill(_coverage.begin(), _coverage.end(), 0);
    _shelfX = kPadding;
    _shelfY = kPadding;
    _shelfHeight = 0;
    // Tells holders of glyph places that these are void. `Grow` leaves the number alone because
    // its places stay valid.
    ++_generation;
    _dirty = true;
    PutWhite();
}

void FontAtlas::Grow() {
    int w = _width * 2, h = _height * 2;
    std::vector<std::uint8_t> bigger(static_cast<size_t>(w) * h, 0);
    // Copied row by row, since the row length doubles.
    for (int y = 0; y < _height; ++y)
        std::memcpy(&bigger[static_cast<size_t>(y) * w], &_coverage[static_cast<size_t>(y) * _width], _width);
    _coverage = std::move(bigger);
    // The glyphs stay where they were; the free space is to the right of and below them.
    _width = w;
    _height = h;
    _dirty = true;
}

bool FontAtlas::Reserve(int w, int h, int& x, int& y) {
    if (w + 2 * kPadding > _maxSize || h + 2 * kPadding > _maxSize) return false;
    for (;;) {
        // Closes the shelf when the row is full: at width 512 with `_shelfX` 500, a 20-pixel
        // bitmap needs 521 and moves to a new shelf.
        if (_shelfX + w + kPadding > _width) {
            _shelfY += _shelfHeight + kPadding;
            _shelfX = kPadding;
            _shelfHeight = 0;
        }
        if (_shelfY + h + kPadding <= _height && _shelfX + w + kPadding <= _width) {
            x = _shelfX;
            y = _shelfY;
            _shelfX += w + kPadding;
            _shelfHeight = std::max(_shelfHeight, h);
            return true;
        }
        if (_width >= _maxSize) return false;
        Grow();
    }
}

// Does no bounds check; the place must come from `Reserve`.
void FontAtlas::Write(int x, int y, int w, int h, const std::uint8_t* coverage) {
    for (int row = 0; row < h; ++row)
        std::memcpy(&_coverage[static_cast<size_t>(y + row) * _width + x], coverage + static_cast<size_t>(row) * w, w);
    _dirty = true;
}

const std::shared_ptr<Texture>& FontAtlas::GetTexture() {
    if (!_dirty && _texture) return _texture;
    std::vector<std::uint8_t> rgba(_coverage.size() * 4);
    for (size_t i = 0; i < _coverage.size(); ++i) {
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = _coverage[i];
    }
    if (_texture && _texture->Width() == _width && _texture->Height() == _height) {
        _texture->SetPixels(std::move(rgba));
    } else {
        // After growth a new Texture is made, so a pointer fetched earlier still shows the smaller
        // one.
        _texture = std::make_shared<Texture>(_width, _height, std::move(rgba));
        _texture->Name = "FontAtlas";
    }
    _dirty = false;
    return _texture;
}

}  // namespace engine
