/*
 * Checks that WAV data becomes an AudioClip, both from bytes in memory and from a file. Sample
 * layouts run through the same parameterized tests, and one shared list of broken inputs is given
 * to both ways of loading, so the two must refuse the same things. The file tests also pin down
 * that samples are read late: loading takes in the format and length, and the first call to Data
 * reads the rest, so the file has to exist until then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using audiotest::MakeWav;
using audiotest::WavSpec;

namespace {

// One layout to read. The spec lists format code, channels, rate and bits per sample; the code is
// 1 for PCM, 3 for float and 0xFFFE for the extensible header.
struct FormatCase {
    const char* label;
    WavSpec spec;
    int keptChannels;
    // Allowed error per sample, set by the bit depth: an 8-bit step is 1/128, about 0.008, so 0.01
    // covers it, while 32-bit float must come back exactly.
    float tolerance;
};

class WavFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WavFormats, ReadsEveryFrameAtItsLevel) {
    const FormatCase& c = GetParam();
    // Three frames; a channel's value is frame/4 + channel/10, negative on odd frames.
    std::vector<float> in;
    // Every value is different, so swapped channels or shifted frames show up: frame 1, channel 1
    // gives -(0.25 + 0.1) = -0.35. The largest is 0.5 + 0.2 = 0.7, which stays below full scale.
    for (int f = 0; f < 3; ++f)
        for (int ch = 0; ch < c.spec.channels; ++ch) in.push_back((f % 2 ? -1.0f : 1.0f) * (f / 4.0f + ch / 10.0f));
    std::string error;
    auto clip = AudioClip::FromWav(MakeWav(c.spec, in), c.label, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency(), c.spec.rate);
    EXPECT_EQ(clip->channels(), c.keptChannels);
    ASSERT_EQ(clip->samples(), 3);
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / c.spec.rate);
    // The two sides step by different channel counts. With three channels cut to two, frame 1
    // channel 1 is index 3 in the clip but index 4 in the input, so the third channel must be
    // dropped, not mixed in.
    for (int f = 0; f < 3; ++f)
        for (int ch = 0; ch < c.keptChannels; ++ch)
            EXPECT_NEAR(clip->Data()[f * c.keptChannels + ch], in[f * c.spec.channels + ch], c.tolerance)
                << "frame " << f << " channel " << ch;
}

// The same clip read from a file: its format and length known at once, its samples read only
// when asked for, and then the same as the bytes' own.
TEST_P(WavFormats, AFileKnowsItsFormatAtOnceAndReadsItsSamplesWhenAsked) {
    const FormatCase& c = GetParam();
    std::vector<float> in;
    for (int f = 0; f < 5; ++f)
        for (int ch = 0; ch < c.spec.channels; ++ch) in.push_back((f % 2 ? -1.0f : 1.0f) * (f / 6.0f + ch / 10.0f));
    const auto bytes = MakeWav(c.spec, in);
    auto fromBytes = AudioClip::FromWav(bytes, c.label);
    ASSERT_TRUE(fromBytes);
    // The label makes the file name differ for each layout, so the cases do not overwrite one
    // another.
    auto file = std::filesystem::temp_directory_path() / (std::string("pf-audio-") + c.label + ".wav");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadFile opens the path.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto fromFile = AudioClip::LoadFile(file.string(), c.label);
    ASSERT_TRUE(fromFile);
    EXPECT_FALSE(fromFile->IsDecoded());
    EXPECT_EQ(fromFile->frequency(), fromBytes->frequency());
    EXPECT_EQ(fromFile->channels(), fromBytes->channels());
    EXPECT_EQ(fromFile->samples(), fromBytes->samples());
    EXPECT_EQ(fromFile->length(), fromBytes->length());
    EXPECT_FALSE(fromFile->IsDecoded()) << "asking for the format reads no samples";
    EXPECT_EQ(fromFile->Data(), fromBytes->Data());
    EXPECT_TRUE(fromFile->IsDecoded());
    std::filesystem::remove(file);
}

// Labels become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WavFormats,
    ::testing::Values(FormatCase{"pcm8_mono", {1, 1, 8000, 8}, 1, 0.01f},
                      FormatCase{"pcm16_stereo", {1, 2, 44100, 16}, 2, 1e-4f},
                      FormatCase{"pcm24_mono", {1, 1, 48000, 24}, 1, 1e-6f},
                      FormatCase{"pcm32_stereo", {1, 2, 22050, 32}, 2, 1e-6f},
                      FormatCase{"float32_mono", {3, 1, 16000, 32}, 1, 0.0f},
                      FormatCase{"extensible16_stereo", {0xFFFE, 2, 32000, 16}, 2, 1e-4f},
                      FormatCase{"pcm16_three_channels_keeps_two", {1, 3, 8000, 16}, 2, 1e-4f}),
    [](const auto& info) { return std::string(info.param.label); });

struct UnusableWav {
    const char* label;
    std::vector<std::uint8_t> bytes;
};
// Starts from one good file and breaks a single thing in each copy. The offsets hold for a plain
// PCM header: the format chunk's body starts at byte 20 and the data chunk at byte 36. A header
// with a longer format chunk would move the latter.
std::vector<UnusableWav> UnusableWavs() {
    auto good = MakeWav({1, 1, 8000, 16}, {0.1f, 0.2f});
    std::vector<UnusableWav> cases;
    cases.push_back({"empty", {}});
    auto notRiff = good;
    notRiff[0] = 'X';
    cases.push_back({"not RIFF", notRiff});
    auto compressed = good;
    compressed[20] = 2;  // ADPCM
    cases.push_back({"compressed", compressed});
    auto badBlock = good;
    // 16-bit mono needs 1 * 16 / 8 = 2 bytes a frame, so 3 contradicts the other fields.
    badBlock[32] = 3;  // block size 3 for 16-bit mono
    cases.push_back({"block size", badBlock});
    auto noData = std::vector<std::uint8_t>(good.begin(), good.begin() + 36);
    cases.push_back({"no data chunk", noData});
    // Ends 4 bytes into the 16-byte format body, after the format code and channel count.
    auto shortFormat = std::vector<std::uint8_t>(good.begin(), good.begin() + 24);
    cases.push_back({"format cut short", shortFormat});
    return cases;
}

TEST(WavParse, RefusesWhatIsNoUsableWav) {
    for (auto& c : UnusableWavs()) {
        std::string error;
        EXPECT_EQ(AudioClip::FromWav(c.bytes, "bad", &error), nullptr) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
}

TEST(WavParse, DataCutShortKeepsTheWholeFramesThatArePresent) {
    auto bytes = MakeWav({1, 2, 8000, 16}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    // Three stereo frames of 4 bytes make 12; 9 are left, which hold two whole frames and one
    // stray byte.
    bytes.resize(bytes.size() - 3);  // the last frame is incomplete
    auto clip = AudioClip::FromWav(bytes, "cut");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 2);
}

TEST(AudioClipFiles, TheFixtureLoadsByResourcePath) {
    // The root must be set before the load, and unloading drops clips cached by earlier tests.
    Resources::SetRoot(PF_FIXTURES_DIR);
    Resources::UnloadAll();
    auto clip = Resources::Load<AudioClip>("audio/tone");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Name(), "audio/tone");
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->samples(), 400);
    EXPECT_FLOAT_EQ(clip->length(), 0.05f);
    EXPECT_EQ(Resources::Load<AudioClip>("audio/tone"), clip);  // one instance a path
}

TEST(AudioClipFiles, AFileIsRefusedForTheSameReasonsAsItsBytes) {
    ScopedLogCapture log;
    auto file = std::filesystem::temp_directory_path() / "pf-audio-unusable.wav";
    for (auto& c : UnusableWavs()) {
        // Each case reuses the same path; opening for output truncates it, so no bytes of a longer
        // case remain.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        EXPECT_EQ(AudioClip::LoadFile(file.string(), c.label), nullptr) << c.label;
    }
    std::filesystem::remove(file);
    // A file cut inside its data keeps the whole frames there, as its bytes do.
    auto cut = MakeWav({1, 2, 8000, 16}, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    cut.resize(cut.size() - 3);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    auto clip = AudioClip::LoadFile(file.string());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 2);
    // Two frames of two channels. This call reads the samples, so the file may be removed only
    // after it.
    EXPECT_EQ(clip->Data().size(), 4u);
    std::filesystem::remove(file);
}

TEST(AudioClipFiles, AFileGoneBeforeItsSamplesAreReadPlaysSilentForItsLength) {
    ScopedLogCapture log;
    auto file = std::filesystem::temp_directory_path() / "pf-audio-vanishing.wav";
    auto bytes = MakeWav({1, 1, 8000, 16}, {0.5f, 0.5f, 0.5f});
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto clip = AudioClip::LoadFile(file.string(), "vanishing");
    ASSERT_TRUE(clip);
    // Removed between loading and the first Data call, the only window in which the length is
    // known but the samples are not. The result must be three zeros rather than an empty vector,
    // so that the length still holds.
    std::filesystem::remove(file);
    EXPECT_EQ(clip->Data(), std::vector<float>(3, 0.0f));
    EXPECT_TRUE(log.Contains("plays silent", LogLevel::Warning));
}

TEST(AudioClipFiles, MissingAndDamagedClipsAreLoggedAndGiveNone) {
    Resources::SetRoot(PF_FIXTURES_DIR);
    ScopedLogCapture log;
    EXPECT_EQ(Resources::Load<AudioClip>("audio/NoSuchSound"), nullptr);
    EXPECT_TRUE(log.Contains("Audio clip not found: audio/NoSuchSound", LogLevel::Warning));

    auto file = std::filesystem::temp_directory_path() / "pf-audio-damaged.wav";
    // The RIFF and WAVE marks are right, but what follows is only a chunk name, with no size,
    // format or data.
    std::ofstream(file, std::ios::binary) << "RIFF1234WAVEjunk";
    EXPECT_EQ(AudioClip::LoadFile(file.string()), nullptr);
    EXPECT_TRUE(log.Contains("Audio clip could not be read", LogLevel::Warning));
    std::filesystem::remove(file);
}

}  // namespace
