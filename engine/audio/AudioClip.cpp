#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>

#include "engine/log/Log.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {

constexpr int MaxChannelsKept = 2;

std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

float ReadSample(const std::uint8_t* p, int format, int bits) {
    if (format == 3) {
        if (bits == 32) {
            float f;
            std::memcpy(&f, p, 4);
            return f;
        }
        double d;
        std::memcpy(&d, p, 8);
        return static_cast<float>(d);
    }
    switch (bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
        std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        if (v & 0x800000) v -= 0x1000000;
        return v / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

// Paths already reported missing, so a sound asked for every frame logs once.
std::set<std::string>& ReportedPaths() {
    static auto* s = new std::set<std::string>();
    return *s;
}
std::mutex& ReportedMutex() {
    static auto* m = new std::mutex();
    return *m;
}
void WarnOnce(const std::string& key, const std::string& line) {
    std::lock_guard lock(ReportedMutex());
    if (ReportedPaths().insert(key).second) Log::Warning(line);
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : _name(std::move(name)), _frequency(frequency), _channels(channels), _data(std::move(samples)) {
    if (_channels < 1) _channels = 1;
    _data.resize(_data.size() - _data.size() % _channels);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> samples) {
    if (frequency <= 0 || channels <= 0) {
        Log::Warningf("Audio clip '{}' has no valid format ({} Hz, {} channels)", name, frequency, channels);
        return nullptr;
    }
    if (channels > MaxChannelsKept) {
        size_t frames = samples.size() / channels;
        std::vector<float> kept(frames * MaxChannelsKept);
        for (size_t f = 0; f < frames; ++f)
            for (int c = 0; c < MaxChannelsKept; ++c) kept[f * MaxChannelsKept + c] = samples[f * channels + c];
        samples = std::move(kept);
        channels = MaxChannelsKept;
    }
    return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        Fail(error, why);
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF WAVE file");

    int format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    size_t dataSize = 0;

    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        size_t size = U32(chunk + 4);
        size_t body = pos + 8;
        size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return fail("format chunk is cut short");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            blockAlign = U16(chunk + 20);
            bits = U16(chunk + 22);
            if (format == 0xFFFE) {
                if (size < 40) return fail("extensible format chunk is cut short");
                format = U16(chunk + 8 + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            // Streamed files may leave the size unset or too large: take what is there.
            dataSize = size > available ? available : size;
            if (haveFormat) break;
        }
        if (size > available) break;
        pos = body + size + (size & 1);
    }

    if (!haveFormat) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    if (format != 1 && format != 3) return fail("compressed WAV is not supported");
    if (channels < 1 || channels > 16) return fail("bad channel count");
    if (rate < 1 || rate > 768000) return fail("bad sample rate");
    bool bitsOk = format == 1 ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
    if (!bitsOk) return fail("unsupported sample size");
    int bytesPerSample = bits / 8;
    if (blockAlign != bytesPerSample * channels) return fail("block size does not match the format");

    size_t frames = dataSize / blockAlign;
    int kept = channels > MaxChannelsKept ? MaxChannelsKept : channels;
    std::vector<float> samples(frames * kept);
    for (size_t f = 0; f < frames; ++f) {
        const std::uint8_t* frame = data + f * blockAlign;
        for (int c = 0; c < kept; ++c) samples[f * kept + c] = ReadSample(frame + c * bytesPerSample, format, bits);
    }
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(rate), kept, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, std::string name) {
    if (name.empty()) name = file;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        WarnOnce(file, fmt::format("Audio clip file not found: {}", file));
        return nullptr;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    auto clip = FromWav(bytes, std::move(name), &error);
    if (!clip) WarnOnce(file, fmt::format("Audio clip could not be read: {} ({})", file, error));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view path) {
    auto file = Resources::FindFile(path, {".wav"});
    if (!file) {
        WarnOnce(std::string(path), fmt::format("Audio clip not found: {}", path));
        return nullptr;
    }
    return LoadFile(*file, std::string(path));
}

}  // namespace engine
