/*
 * Loads font files with stb_truetype, picks a face for each code point and turns glyphs into atlas
 * bitmaps with their pixel boxes. A request enters at `GetGlyph`, which resolves the code point
 * through `Find`, looks in `_glyphs` and, on a miss, measures, reserves, rasterises and writes the
 * bitmap. Cached glyphs hold for one atlas generation only, so `_glyphs` and `_atlasGeneration`
 * have to change together. The default font is built once from the file list and shared until
 * `SetDefaultFiles` drops it.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

// The metrics are in font units; `Scale` turns them into pixels.
struct FontFace::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

// Defined here because `unique_ptr<Impl>` needs the complete `Impl` to delete it.
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::Load(const std::string& file, int index) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warningf("Font '{}' cannot be read", file);
        return nullptr;
    }
    // The constructor is private, so `make_shared` cannot reach it.
    std::shared_ptr<FontFace> f(new FontFace());
    f->_file = file;
    f->_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f->_impl = std::make_unique<Impl>();
    // stb keeps a pointer into `_data` and reads glyphs from it later, so the bytes must stay
    // unchanged for the face's whole life.
    int offset = stbtt_GetFontOffsetForIndex(f->_data.data(), index);
    if (offset < 0 || !stbtt_InitFont(&f->_impl->info, f->_data.data(), offset)) {
        Log::Warningf("Font '{}' is not a font this game can read", file);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&f->_impl->info, &f->_impl->ascent, &f->_impl->descent, &f->_impl->lineGap);
    return f;
}

int FontFace::GlyphIndex(char32_t cp) const { return stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(cp)); }
float FontFace::Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&_impl->info, size); }
float FontFace::Ascent(float size) const { return _impl->ascent * Scale(size); }
// Font files give the descent as a negative number below the baseline; the sign is turned so that
// callers can add it to the ascent.
float FontFace::Descent(float size) const { return -_impl->descent * Scale(size); }
float FontFace::LineGap(float size) const { return _impl->lineGap * Scale(size); }

float FontFace::Advance(int glyph, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph, &advance, &bearing);
    return advance * Scale(size);
}

float FontFace::Kerning(int left, int right, float size) const {
    return stbtt_GetGlyphKernAdvance(&_impl->info, left, right) * Scale(size);
}

void FontFace::BitmapBox(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const {
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
}

// Needs the same scale as the `BitmapBox` call that gave `w` and `h`, or the glyph is cut off or
// leaves a margin. Rows are packed `w` bytes apart.
void FontFace::Rasterize(int glyph, float scale, std::uint8_t* out, int w, int h) const {
    stbtt_MakeGlyphBitmap(&_impl->info, out, w, h, w, scale, scale, glyph);
}

namespace {

std::vector<std::string>& Override() {
    static std::vector<std::string> files;
    return files;
}
std::shared_ptr<Font>& Shared() {
    static std::shared_ptr<Font> font;
    return font;
}

// A font file by name in the usual system folders.
std::string FindSystemFont(const std::vector<std::string>& known, const std::string& name) {
    std::error_code ec;
    // The known paths come first, so the recursive walk of the font folders happens only when none
    // of them exists.
    for (const auto& path : known)
        if (fs::exists(path, ec)) return path;
    std::vector<fs::path> roots = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* home = std::getenv("HOME"); home && *home) roots.push_back(fs::path(home) / ".fonts");
    for (const auto& root : roots) {
        if (!fs::is_directory(root, ec)) continue;
        // With the `error_code` forms a folder that fails ends the walk of this root instead of
        // throwing, and the next root is tried.
        for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == name) return it->path().string();
    }
    return {};
}

// Packs the face from bit 48, the pixel size in bits 32 to 47 and the glyph index in the low 32
// bits. Face 1, size 16, index 5 gives (1 << 48) | (16 << 32) | 5. Code points that resolve to the
// same glyph share one atlas place.
std::uint64_t GlyphKey(int face, int index, int pixelSize) {
    return (static_cast<std::uint64_t>(face) << 48) | (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 32) |
           static_cast<std::uint32_t>(index);
}

}  // namespace

// Holders of the old shared font keep it alive through their own pointer; the next `Default` call
// builds a new one. An empty list brings back the environment and system choice.
void Font::SetDefaultFiles(std::vector<std::string> files) {
    Override() = std::move(files);
    Shared().reset();
}

std::vector<std::string> Font::DefaultFiles() {
    if (!Override().empty()) return Override();
    std::vector<std::string> out;
    if (const char* env = std::getenv("PF_FONTS"); env && *env) {
        std::string all = env;
        size_t start = 0;
        // Empty parts are skipped: "a::b" gives "a" and "b". A list with no path in it falls
        // through to the system fonts.
        while (start <= all.size()) {
            size_t end = all.find(':', start);
            if (end == std::string::npos) end = all.size();
            if (end > start) out.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        if (!out.empty()) return out;
    }
    std::string latin = FindSystemFont({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}, "DejaVuSans.ttf");
    std::string chinese = FindSystemFont({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}, "wqy-microhei.ttc");
    if (!latin.empty()) out.push_back(latin);
    if (!chinese.empty()) out.push_back(chinese);
    return out;
}

std::shared_ptr<Font> Font::FromFiles(const std::vector<std::string>& files) {
    auto font = std::make_shared<Font>();
    // A file that fails to load is left out, so a face's number is its place among the loaded
    // files, not in `files`.
    for (const auto& f : files)
        if (auto face = FontFace::Load(f)) font->_faces.push_back(std::move(face));
    if (font->_faces.empty()) Log::Warning("No font could be loaded; interface texts draw nothing");
    return font;
}

// Never triggers loading. The pointer is not owning, so it must not be kept past a
// `SetDefaultFiles` call.
Font* Font::DefaultIfLoaded() { return Shared() && Shared()->HasFaces() ? Shared().get() : nullptr; }

std::shared_ptr<Font> Font::Default() {
    if (!Shared()) Shared() = FromFiles(DefaultFiles());
    return Shared();
}

void Font::Find(char32_t cp, int& face, int& index) {
    if (auto it = _lookup.find(cp); it != _lookup.end()) {
        face = it->second.first;
        index = it->second.second;
        return;
    }
    // Face 0 with index 0 is the fallback when no face has the code point, and it is cached like
    // any other answer. Callers index `_faces` with the result, so they check for an empty chain
    // first.
    face = 0;
    index = 0;
    for (size_t i = 0; i < _faces.size(); ++i)
        if (int g = _faces[i]->GlyphIndex(cp)) {
            face = static_cast<int>(i);
            index = g;
            break;
        }
    _lookup[cp] = {face, index};
}

// The returned reference points into `_glyphs` and dies when a later call clears it, so copy the
// glyph if it has to outlast another request.
const Glyph& Font::GetGlyph(char32_t cp, int pixelSize) {
    static const Glyph none;
    if (_faces.empty()) return none;
    // The atlas can also be reset from outside through `Atlas()`; the old places then belong to
    // other glyphs or to none.
    if (_atlasGeneration != _atlas.Generation()) {
        _glyphs.clear();
        _atlasGeneration = _atlas.Generation();
    }
    int face = 0, index = 0;
    Find(cp, face, index);
    pixelSize = std::max(1, std::min(pixelSize, 512));
    std::uint64_t key = GlyphKey(face, index, pixelSize);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    const FontFace& f = *_faces[face];
    Glyph g;
    g.Found = index != 0;
    g.Face = face;
    g.Index = index;
    float scale = f.Scale(static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    f.BitmapBox(index, scale, x0, y0, x1, y1);
    int w = x1 - x0, h = y1 - y0;
    // A glyph without ink, such as a space, takes no atlas room and is cached with zero width and
    // height.
    if (w > 0 && h > 0) {
        int ax = 0, ay = 0;
        if (!_atlas.Reserve(w, h, ax, ay)) {
            // Full at its largest: start again with only what is asked from now on.
            _atlas.Reset();
            _glyphs.clear();
            _atlasGeneration = _atlas.Generation();
            if (!_atlas.Reserve(w, h, ax, ay)) return _glyphs[key] = g;
        }
        std::vector<std::uint8_t> bitmap(static_cast<size_t>(w) * h);
        f.Rasterize(index, scale, bitmap.data(), w, h);
        _atlas.Write(ax, ay, w, h, bitmap.data());
        g.AtlasX = ax;
        g.AtlasY = ay;
        g.Width = w;
        g.Height = h;
    }
    // stb measures y downwards and Glyph upwards, hence the sign change: a box from y0 = -12 to y1
    // = 3 gives Top 12 and Bottom -3.
    g.Left = static_cast<float>(x0);
    g.Right = static_cast<float>(x1);
    g.Top = static_cast<float>(-y0);
    g.Bottom = static_cast<float>(-y1);
    return _glyphs[key] = g;
}

// Without faces these metrics are fixed shares of the size, 0.8 above and 0.2 below, so a layout
// still gets lines of a sensible height.
float Font::Ascent(float size) const { return _faces.empty() ? size * 0.8f : _faces[0]->Ascent(size); }
float Font::Descent(float size) const { return _faces.empty() ? size * 0.2f : _faces[0]->Descent(size); }
float Font::LineHeight(float size) const {
    return _faces.empty() ? size : _faces[0]->Ascent(size) + _faces[0]->Descent(size) + _faces[0]->LineGap(size);
}

float Font::Advance(char32_t cp, float size) {
    if (_faces.empty()) return 0.0f;
    int face = 0, index = 0;
    Find(cp, face, index);
    return _faces[face]->Advance(index, size);
}

float Font::Kerning(char32_t left, char32_t right, float size) {
    if (_faces.empty()) return 0.0f;
    int fa = 0, ia = 0, fb = 0, ib = 0;
    Find(left, fa, ia);
    Find(right, fb, ib);
    // Glyph indices mean something only within their own face, so a pair drawn from two faces gets
    // no kerning.
    return fa == fb ? _faces[fa]->Kerning(ia, ib, size) : 0.0f;
}

}  // namespace engine
