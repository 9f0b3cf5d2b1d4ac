// Textures decoded from PNG bytes: the decoded pixels are the ones the file holds, and a damaged
// file gives no texture and a warning.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// A 3 x 2 image with a different colour (and alpha) in every pixel.
std::vector<std::uint8_t> SamplePixels() {
    // Each channel follows its own slope, so swapped channels or pixels show up in a comparison.
    // The last pixel, i = 5, is (200, 50, 12, 155), so no value wraps.
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 6; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(40 * i), static_cast<std::uint8_t>(200 - 30 * i),
                                 static_cast<std::uint8_t>(7 + i), static_cast<std::uint8_t>(255 - 20 * i)});
    }
    return rgba;
}

// Expects w * h * 4 bytes, rows packed without padding. The writer hands its output to the
// callback, which gets the address of png as ctx.
std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba, int w, int h) {
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
            auto* bytes = static_cast<std::uint8_t*>(data);
            // Appends rather than assigns, so the result is whole however many pieces the output
            // comes in.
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
    // Pixel (2, 1) of a 3-wide image is number 1 * 3 + 2 = 5, so its bytes start at 5 * 4 = 20 and
    // its alpha is at 23.
    Color32 bottomRight = tex->GetPixel(2, 1);
    EXPECT_EQ(bottomRight.r, rgba[20]);
    EXPECT_EQ(bottomRight.a, rgba[23]);
}

TEST(TextureTest, NewPixelsReplaceDecodedOnes) {
    auto png = EncodePng(SamplePixels(), 3, 2);
    auto tex = Texture::FromPngBytes(png.data(), png.size());
    ASSERT_TRUE(tex);
    // Taken before SetPixels, because the check at the end is that replacing pixels raises the
    // number.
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
    // Flips every bit of the signature's second byte in a copy; the chunks after it stay intact,
    // so the signature alone is wrong.
    badSignature[1] ^= 0xFF;
    for (const Case& c : {Case{"cut short", cutShort}, Case{"bad signature", badSignature},
                          Case{"empty", {}}}) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so a warning logged for one case does not count for the next.
        ScopedLogCapture log;
        EXPECT_FALSE(Texture::FromPngBytes(c.bytes.data(), c.bytes.size(), "broken"));
        EXPECT_TRUE(log.Contains("Texture 'broken' cannot be decoded", LogLevel::Warning));
    }
}

// PNG files read from disk: a file laid out plainly is measured at load and decoded on first
// use; whatever it is, the outcome is the decoder's own reading of the file.
namespace {

// Length and checksum are left out because JoinChunks works both out from the type and data, which
// lets a test edit either freely.
struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// Walks the chunks after the 8-byte signature and drops their checksums unchecked. The input must
// be a well-formed PNG, since each length is used as read.
std::vector<Chunk> SplitChunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> chunks;
    for (size_t at = 8; at + 12 <= png.size();) {
        // The length is stored with its highest byte first. The bytes are widened before the
        // shift, so a high first byte cannot run into the sign of an int.
        const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        chunks.push_back({std::string(png.begin() + long(at) + 4, png.begin() + long(at) + 8),
                          std::vector<std::uint8_t>(png.begin() + long(at) + 8, png.begin() + long(at + 8 + length))});
        // Four bytes each of length, type and checksum surround the data. A 13-byte IHDR at 8
        // therefore puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return chunks;
}

// Highest byte first, as PNG stores its numbers: 13 is appended as 0, 0, 0, 13.
void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.insert(out.end(), {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}

// The file again with every checksum right.
std::vector<std::uint8_t> JoinChunks(const std::vector<Chunk>& chunks) {
    std::vector<std::uint8_t> png = {137, 80, 78, 71, 13, 10, 26, 10};
    for (const Chunk& c : chunks) {
        PutBe32(png, static_cast<std::uint32_t>(c.data.size()));
        // The checksum covers type and data but not the length, so those two are gathered in one
        // buffer first.
        std::vector<std::uint8_t> typed(c.type.begin(), c.type.end());
        typed.insert(typed.end(), c.data.begin(), c.data.end());
        png.insert(png.end(), typed.begin(), typed.end());
        PutBe32(png, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
    }
    return png;
}

// A 2 x 2 paletted picture, one byte a pixel.
std::vector<std::uint8_t> PalettedPng() {
    // Each row is a filter byte of 0 followed by two palette indices: 0 and 1, then 2 and 1.
    std::vector<std::uint8_t> rows = {0, 0, 1, 0, 2, 1};
    std::vector<std::uint8_t> packed(compressBound(uLong(rows.size())));
    // Goes in as the room available and comes back as the bytes written, which is what the buffer
    // is then cut down to.
    uLongf packedSize = packed.size();
    compress(packed.data(), &packedSize, rows.data(), uLong(rows.size()));
    packed.resize(packedSize);
    return JoinChunks({{"IHDR", {0, 0, 0, 2, 0, 0, 0, 2, 8, 3, 0, 0, 0}},
                       {"PLTE", {255, 0, 0, 0, 255, 0, 0, 0, 255}},
                       {"tRNS", {255, 128}},
                       {"IDAT", packed},
                       {"IEND", {}}});
}

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time in separate processes
        // out of each other's files.
        _dir = std::filesystem::temp_directory_path() /
               ("pf-texture-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override { std::filesystem::remove_all(_dir); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (_dir / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is returned. An existing file of that name is
        // overwritten.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }

    // The texture must hold exactly what the decoder reads from the file, or be refused as the
    // decoder refuses it.
    static void ExpectAsTheDecoderReads(const std::string& path, const std::shared_ptr<Texture>& tex) {
        // Asks for four channels whatever the file holds, so n is not used and the result compares
        // directly with the texture's RGBA bytes.
        int w = 0, h = 0, n = 0;
        stbi_uc* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        // A null texture is a valid argument: it passes when the decoder refuses the file too, and
        // the next line then ends the comparison.
        ASSERT_EQ(bool(tex), px != nullptr);
        if (!px) return;
        EXPECT_EQ(tex->Width(), w);
        EXPECT_EQ(tex->Height(), h);
        // Pixels must be asked for before IsDecoded is checked, since a texture loaded from a
        // plain file is decoded by its first use.
        auto pixels = tex->Pixels();
        EXPECT_TRUE(tex->IsDecoded());
        EXPECT_EQ(std::vector<std::uint8_t>(pixels.begin(), pixels.end()),
                  std::vector<std::uint8_t>(px, px + size_t(w) * h * 4));
        stbi_image_free(px);
    }

    std::filesystem::path _dir;
};

}  // namespace

TEST_F(PngFileTest, PlainFilesAreDecodedOnFirstUseAsTheDecoderReadsThem) {
    // Grey, grey with alpha, colour, colour with alpha.
    for (int comp = 1; comp <= 4; ++comp) {
        SCOPED_TRACE(comp);
        std::vector<std::uint8_t> px;
        // The cast keeps the low byte, so values jump about instead of rising evenly: with comp 1,
        // i = 7 gives 260, stored as 4.
        for (int i = 0; i < 5 * 3 * comp; ++i) px.push_back(static_cast<std::uint8_t>(i * 37 + comp));
        std::vector<std::uint8_t> png;
        stbi_write_png_to_func(
            [](void* ctx, void* data, int size) {
                auto* bytes = static_cast<std::uint8_t*>(data);
                static_cast<std::vector<std::uint8_t>*>(ctx)->insert(
                    static_cast<std::vector<std::uint8_t>*>(ctx)->end(), bytes, bytes + size);
            },
            &png, 5, 3, comp, px.data(), 5 * comp);
        const std::string path = Write("plain.png", png);
        ScopedLogCapture log;
        auto tex = Texture::LoadPng(path);
        ASSERT_TRUE(tex);
        // Has to come before the comparison below, which reads the pixels and so decodes the
        // texture.
        EXPECT_FALSE(tex->IsDecoded());
        EXPECT_EQ(tex->Width(), 5);
        EXPECT_EQ(tex->Height(), 3);
        EXPECT_EQ(tex->Name, path);
        ExpectAsTheDecoderReads(path, tex);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
}

TEST_F(PngFileTest, EveryOtherFileGetsTheDecodersVerdictAtLoad) {
    const auto png = EncodePng(SamplePixels(), 3, 2);
    const auto chunks = SplitChunks(png);
    // The cases below change or remove chunk 1 as the IDAT, which holds only with this exact
    // layout.
    ASSERT_EQ(chunks.size(), 3u);  // IHDR, IDAT, IEND
    // Edits a copy and rejoins it with a fresh checksum, so the edit itself is the one thing wrong
    // with the file.
    auto withIdat = [&](auto change) {
        auto c = chunks;
        change(c[1]);
        return JoinChunks(c);
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> badChecksum = png;
    // Skips the signature (8), the whole IHDR chunk (12 + 13 = 25), the IDAT's length and type (8)
    // and its data, landing on the first checksum byte.
    badChecksum[8 + 25 + 8 + chunks[1].data.size()] ^= 0x5A;  // the IDAT's checksum only
    std::vector<std::uint8_t> trailing = png;
    trailing.insert(trailing.end(), {1, 2, 3});
    auto unknownCritical = chunks;
    // Goes between IHDR and IDAT. The capital first letter of a chunk type marks it as critical,
    // while the small one in tEXt below marks a chunk that readers may skip.
    unknownCritical.insert(unknownCritical.begin() + 1, Chunk{"ZZZZ", {1}});
    auto ancillary = chunks;
    ancillary.insert(ancillary.begin() + 1, Chunk{"tEXt", {'a', 0, 'b'}});
    auto noData = chunks;
    noData.erase(noData.begin() + 1);
    // The cuts follow the layout: IEND takes the last 12 bytes, so dropping 12 removes just that
    // chunk, while dropping 20 also takes the IDAT's checksum and its last four data bytes.
    // Keeping 20 ends the file after the width in IHDR.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
        {"cut in the header", std::vector<std::uint8_t>(png.begin(), png.begin() + 20)},
        {"cut in the data", std::vector<std::uint8_t>(png.begin(), png.begin() + long(png.size()) - 20)},
        {"cut before the end", std::vector<std::uint8_t>(png.begin(), png.begin() + long(png.size()) - 12)},
        {"a checksum wrong, the data whole", badChecksum},
        {"bytes after the end", trailing},
        {"an unknown critical chunk", JoinChunks(unknownCritical)},
        {"an ancillary chunk", JoinChunks(ancillary)},
        {"no data", JoinChunks(noData)},
        {"a bad zlib header", withIdat([](Chunk& c) { c.data[0] = 0x79; })},
        {"a palette with transparency", PalettedPng()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("case.png", c.bytes);
        ScopedLogCapture log;
        auto tex = Texture::LoadPng(path);
        // No case states whether it should load; the decoder settles that below. What is fixed
        // here is that a refusal is logged with the path.
        if (!tex) {
            EXPECT_TRUE(log.Contains("Texture '" + path + "' cannot be read", LogLevel::Warning));
        }
        ExpectAsTheDecoderReads(path, tex);
    }
}

TEST_F(PngFileTest, AStreamThatDoesNotInflateIsReportedWhenFirstUsedAndStaysWhite) {
    // Whole chunks with right checksums around an impossible deflate block.
    auto chunks = SplitChunks(EncodePng(SamplePixels(), 3, 2));
    // The first two data bytes are the zlib header, so this is the start of the deflate stream.
    // Bits 1 and 2 hold the block type, and setting both gives type 3, which deflate reserves as
    // invalid.
    chunks[1].data[2] |= 0x06;
    const std::string path = Write("stream.png", JoinChunks(chunks));
    ScopedLogCapture log;
    auto tex = Texture::LoadPng(path);
    ASSERT_TRUE(tex);
    // Loading alone must stay silent, which shows that the stream has not been inflated yet.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // This is the first use, so it triggers the failing decode; the warning can be expected only
    // after it.
    EXPECT_EQ(tex->GetPixel(2, 1), Color32(255, 255, 255, 255));
    EXPECT_TRUE(log.Contains("Texture '" + path + "' cannot be read", LogLevel::Warning));
    // Even after the failure the buffer has its full size of 24 bytes, so callers can still index
    // every pixel.
    EXPECT_EQ(tex->Pixels().size(), 3u * 2 * 4);
}

TEST_F(PngFileTest, PixelsSetBeforeTheFirstUseWinOverTheFile) {
    const std::string path = Write("set.png", EncodePng(SamplePixels(), 3, 2));
    auto tex = Texture::LoadPng(path);
    // If the file were already decoded here, the test would not cover setting pixels ahead of the
    // first use.
    ASSERT_TRUE(tex && !tex->IsDecoded());
    std::filesystem::remove(path);  // the texture holds what it read
    tex->SetPixels(std::vector<std::uint8_t>(3 * 2 * 4, 42));
    EXPECT_EQ(tex->GetPixel(1, 1), Color32(42, 42, 42, 42));
    // The second half sets no pixels: the file is written anew, loaded and removed before anything
    // is decoded, so the right colours can come only from bytes kept since the load.
    auto again = Texture::LoadPng(Write("set.png", EncodePng(SamplePixels(), 3, 2)));
    std::filesystem::remove(path);
    ASSERT_TRUE(again);
    const auto rgba = SamplePixels();
    EXPECT_EQ(again->GetPixel(2, 1), Color32(rgba[20], rgba[21], rgba[22], rgba[23]));
}
