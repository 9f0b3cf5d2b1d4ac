#include "engine/render/Texture.h"

#include <stb/stb_image.h>
#include <zlib.h>

#include <climits>
#include <cstring>

#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "engine/render/DeviceIds.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {
// Why the decoder refused the last picture; some faults of a compressed stream give no reason.
const char* DecoderReason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "corrupt PNG";
}
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : _id(DeviceIds::Of<Texture>().Next()),
      _width(width > 0 ? width : 0),
      _height(height > 0 ? height : 0),
      _pixels(std::move(rgba)) {
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 255);
}

Texture::Texture(Adopt, int width, int height, Decoded rgba)
    : _id(DeviceIds::Of<Texture>().Next()), _width(width), _height(height), _decoded(std::move(rgba)) {}

Texture::Texture(Adopt, int width, int height, std::unique_ptr<PngFile> png)
    : _id(DeviceIds::Of<Texture>().Next()), _width(width), _height(height), _png(std::move(png)) {}

void Texture::FreeDecoded::operator()(std::uint8_t* p) const { stbi_image_free(p); }

Texture::~Texture() { DeviceIds::Of<Texture>().Release(_id); }

std::vector<std::uint64_t> Texture::TakeReleased() { return DeviceIds::Of<Texture>().TakeReleased(); }

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    const std::uint8_t* p = &Pixels()[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Texture::IsDecoded() const { return !_png || _png->decoded; }

void Texture::Decode() const {
    if (_png->decoded) return;
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(_png->bytes.data()),
                                        static_cast<int>(_png->bytes.size()), &w, &h, &n, 4);
    if (px) {
        _decoded = Decoded(px);  // the size is the header's, read at load
    } else {
        // Whole chunks around a compressed stream that does not inflate: the texture keeps its
        // size, in white.
        Log::Warningf("Texture '{}' cannot be read: {}", _png->file, DecoderReason());
        _pixels.assign(static_cast<size_t>(_width) * _height * 4, 255);
    }
    _png->bytes = std::string();
    _png->decoded = true;
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    _png.reset();
    _decoded.reset();
    _pixels = std::move(rgba);
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 255);
    ++_version;
}

// A texture owning the pixels stb has decoded, or the logged failure.
std::shared_ptr<Texture> Texture::FromDecoded(std::uint8_t* px, int w, int h, std::string_view name,
                                              const char* failure) {
    if (!px) {
        Log::Warningf("Texture '{}' cannot be {}: {}", name, failure, DecoderReason());
        return nullptr;
    }
    std::shared_ptr<Texture> tex(new Texture(Adopt{}, w, h, Decoded(px)));
    tex->Name = std::string(name);
    return tex;
}

std::shared_ptr<Texture> Texture::FromPngBytes(const std::uint8_t* data, size_t size, std::string_view name) {
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    return FromDecoded(px, w, h, name, "decoded");
}

namespace {

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

constexpr std::uint32_t ChunkType(const char (&t)[5]) {
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
           std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint8_t(t[3]);
}

// Whether a PNG is laid out so plainly that the decoder cannot refuse it but for a damaged
// compressed stream, and every chunk's checksum says nothing was damaged since it was written:
// the signature, whole chunks up to IEND, an IHDR of a grey or true-colour picture the decoder
// takes, IDAT data that opens with a good zlib header, and no chunk the decoder reads with rules
// of its own (palettes, transparency). Its size is then known without decoding it. Anything
// else is left to the decoder at once, which refuses it or reads it as it always did.
bool PlainPng(std::string_view png, int& width, int& height) {
    static constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    const auto* p = reinterpret_cast<const std::uint8_t*>(png.data());
    const size_t size = png.size();
    if (size < 8 || size > INT_MAX || std::memcmp(p, kSignature, 8) != 0) return false;
    size_t at = 8;
    bool header = false;
    std::uint64_t compressed = 0;
    for (;;) {
        if (size - at < 12) return false;
        const std::uint32_t length = Be32(p + at);
        const std::uint32_t type = Be32(p + at + 4);
        if (length > size - at - 12) return false;
        const std::uint8_t* body = p + at + 8;
        if (crc32(crc32(0, nullptr, 0), p + at + 4, length + 4) != Be32(body + length)) return false;
        at += 12 + size_t(length);
        if (!header) {
            if (type != ChunkType("IHDR") || length != 13) return false;
            const std::uint32_t w = Be32(body), h = Be32(body + 4);
            const int depth = body[8], color = body[9];
            constexpr std::uint32_t kLargest = 1u << 24;
            if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
            if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16) return false;
            if (color != 0 && color != 2 && color != 4 && color != 6) return false;
            if (body[10] != 0 || body[11] != 0 || body[12] > 1) return false;
            // Eight bytes a pixel at the most while it is decoded, within what the decoder allocates.
            if (std::uint64_t(w) * h * 8 > INT_MAX) return false;
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            header = true;
            continue;
        }
        if (type == ChunkType("IDAT")) {
            if (compressed == 0) {
                if (length < 2) return false;
                const int cmf = body[0], flg = body[1];
                if ((cmf * 256 + flg) % 31 != 0 || (flg & 32) || (cmf & 15) != 8) return false;
            }
            compressed += length;
        } else if (type == ChunkType("IEND")) {
            return compressed > 0;
        } else if ((type & (1u << 29)) == 0 || type == ChunkType("tRNS")) {
            return false;
        }
    }
}

}  // namespace

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file) {
    if (auto bytes = ReadRegularFile(file, INT_MAX)) {
        int w = 0, h = 0;
        if (PlainPng(*bytes, w, h)) {
            auto png = std::make_unique<PngFile>(PngFile{file, std::move(*bytes)});
            std::shared_ptr<Texture> tex(new Texture(Adopt{}, w, h, std::move(png)));
            tex->Name = file;
            return tex;
        }
    }
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    return FromDecoded(px, w, h, file, "read");
}

std::shared_ptr<Texture> Texture::LoadResource(std::string_view path) {
    auto file = Resources::FindFile(path, {".png"});
    if (!file) {
        Log::Warningf("No texture at '{}'", path);
        return nullptr;
    }
    auto tex = LoadPng(*file);
    if (tex) tex->Name = std::string(path);
    return tex;
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
        t->Name = "White";
        return t;
    }();
    return white;
}

}  // namespace engine
