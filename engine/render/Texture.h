#pragma once
// An RGBA image for sprites and particles: rows from the top, 8 bits a channel. A PNG file
// whose layout checks out whole is measured at load and decoded the first time its pixels are
// asked for (a device upload, a pixel read), so a run that never draws never decodes a picture.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    std::span<const std::uint8_t> Pixels() const {
        if (_png) std::call_once(_decodeOnce, [this] { Decode(); });
        return _decoded ? std::span<const std::uint8_t>(_decoded.get(), static_cast<size_t>(_width) * _height * 4)
                        : std::span<const std::uint8_t>(_pixels);
    }
    // Whether the pixels are in memory (a PNG read from a file waits for its first use).
    bool IsDecoded() const;
    Color32 GetPixel(int x, int y) const;  // (0, 0) is the top left
    void SetPixels(std::vector<std::uint8_t> rgba);
    FilterMode Filter = FilterMode::Bilinear;
    std::string Name;

    // A PNG file; none with a warning when it cannot be read.
    static std::shared_ptr<Texture> LoadPng(const std::string& file);
    static std::shared_ptr<Texture> FromPngBytes(const std::uint8_t* data, size_t size, std::string_view name = {});
    // Resources::Load<Texture>("sprites/coin") reads data/sprites/coin.png.
    static std::shared_ptr<Texture> LoadResource(std::string_view path);
    // A 1 x 1 white texture.
    static std::shared_ptr<Texture> White();

    static std::vector<std::uint64_t> TakeReleased();

private:
    struct FreeDecoded {
        void operator()(std::uint8_t* p) const;
    };
    using Decoded = std::unique_ptr<std::uint8_t, FreeDecoded>;
    struct Adopt {};
    Texture(Adopt, int width, int height, Decoded rgba);
    // A PNG file's bytes, kept until its pixels are first needed.
    struct PngFile {
        std::string file;
        std::string bytes;
        bool decoded = false;
    };
    Texture(Adopt, int width, int height, std::unique_ptr<PngFile> png);
    void Decode() const;
    static std::shared_ptr<Texture> FromDecoded(std::uint8_t* px, int w, int h, std::string_view name,
                                                const char* failure);

    std::uint64_t _id;
    std::uint64_t _version = 1;
    int _width;
    int _height;
    mutable std::vector<std::uint8_t> _pixels;
    // A decoded PNG keeps the decoder's own buffer rather than a copy of it; it then stands for _pixels.
    mutable Decoded _decoded;
    std::unique_ptr<PngFile> _png;  // a file's picture not decoded yet
    mutable std::once_flag _decodeOnce;
};

}  // namespace engine
