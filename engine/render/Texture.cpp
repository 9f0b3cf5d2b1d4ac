#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include "engine/log/Log.h"
#include "engine/render/DeviceIds.h"
#include "engine/res/Resources.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : _id(DeviceIds::Of<Texture>().Next()),
      _width(width > 0 ? width : 0),
      _height(height > 0 ? height : 0),
      _pixels(std::move(rgba)) {
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 255);
}

Texture::Texture(Adopt, int width, int height, Decoded rgba)
    : _id(DeviceIds::Of<Texture>().Next()), _width(width), _height(height), _decoded(std::move(rgba)) {}

void Texture::FreeDecoded::operator()(std::uint8_t* p) const { stbi_image_free(p); }

Texture::~Texture() { DeviceIds::Of<Texture>().Release(_id); }

std::vector<std::uint64_t> Texture::TakeReleased() { return DeviceIds::Of<Texture>().TakeReleased(); }

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    const std::uint8_t* p = &Pixels()[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    _decoded.reset();
    _pixels = std::move(rgba);
    _pixels.resize(static_cast<size_t>(_width) * _height * 4, 255);
    ++_version;
}

// A texture owning the pixels stb has decoded, or the logged failure.
std::shared_ptr<Texture> Texture::FromDecoded(std::uint8_t* px, int w, int h, std::string_view name,
                                              const char* failure) {
    if (!px) {
        Log::Warningf("Texture '{}' cannot be {}: {}", name, failure, stbi_failure_reason());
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

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file) {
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
