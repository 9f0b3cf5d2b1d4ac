// Textures decoded from PNG bytes: the decoded pixels are the ones the file holds, and a damaged
// file gives no texture and a warning.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// A 3 x 2 image with a different colour (and alpha) in every pixel.
std::vector<std::uint8_t> SamplePixels() {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 6; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(200 - 30 * i),
                                 static_cast<std::uint8_t>(7 + i), static_cast<std::uint8_t>(255 - 20 * i)});
    }
    return rgba;
}

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
            auto* bytes = static_cast<std::uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, w, h, 4, rgba.data(), w * 4);
    return png;
}

}  // namespace

TEST(TextureTest, DecodedPngHoldsTheFilePixels) {
    auto rgba = SamplePixels();
    auto png = EncodePng(rgba, 3, 2);
    auto tex = Texture::FromPngBytes(png.data(), png.size(), "sample");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->Width(), 3);
    EXPECT_EQ(tex->Height(), 2);
    EXPECT_EQ(tex->Name, "sample");
    auto pixels = tex->Pixels();
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.end()), rgba);
    Color32 bottomRight = tex->GetPixel(2, 1);
    EXPECT_EQ(bottomRight.r, rgba[20]);
    EXPECT_EQ(bottomRight.a, rgba[23]);
}

TEST(TextureTest, NewPixelsReplaceDecodedOnes) {
    auto png = EncodePng(SamplePixels(), 3, 2);
    auto tex = Texture::FromPngBytes(png.data(), png.size());
    ASSERT_TRUE(tex);
    auto version = tex->Version();
    std::vector<std::uint8_t> grey(3 * 2 * 4, 90);
    tex->SetPixels(grey);
    auto pixels = tex->Pixels();
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.end()), grey);
    EXPECT_EQ(tex->GetPixel(0, 0).g, 90);
    EXPECT_GT(tex->Version(), version);
}

TEST(TextureTest, DamagedPngGivesNoTextureAndAWarning) {
    auto png = EncodePng(SamplePixels(), 3, 2);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> cutShort(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    std::vector<std::uint8_t> badSignature = png;
    badSignature[1] ^= 0xFF;
    for (const Case& c : {Case{"cut short", cutShort}, Case{"bad signature", badSignature},
                          Case{"empty", {}}}) {
        SCOPED_TRACE(c.name);
        ScopedLogCapture log;
        EXPECT_FALSE(Texture::FromPngBytes(c.bytes.data(), c.bytes.size(), "broken"));
        EXPECT_TRUE(log.Contains("Texture 'broken' cannot be decoded", LogLevel::Warning));
    }
}
