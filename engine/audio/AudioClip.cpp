/*
 * Turns uncompressed WAV data into interleaved float samples with at most two channels. Bytes in
 * memory are decoded at once, while a file has just its layout checked on loading and its samples
 * read at the first call to Data. Both ways share ReadLayout, which reaches the bytes through a
 * callback. Its checks are what the decoding relies on, so a format added there needs a matching
 * case in ReadSample.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <mutex>
#include <set>

#include "engine/log/Log.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {

constexpr int MaxChannelsKept = 2;

// Put together byte by byte, so neither the host's byte order nor alignment matters. The top byte
// is widened to unsigned before the shift, as shifting it into an int's sign bit could overflow.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

// Expects a format and sample size that ReadLayout has accepted: 3 is floating point, all else is
// taken as integers and scaled to the range from -1 to just under 1.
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
    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 about 0.99.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(U16(p)) / 32768.0f;
    case 24: {
        std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        // Extends the sign of 24 bits: 0xFFFFFF is 16777215, and less 16777216 it is -1.
        if (v & 0x800000) v -= 0x1000000;
        return v / 8388608.0f;
    }
    default: return static_cast<float>(static_cast<std::int32_t>(U32(p)) / 2147483648.0);
    }
}

// Paths already reported missing, so a sound asked for every frame logs once.
std::set<std::string>& ReportedPaths() {
    // Never destroyed, like the mutex below, so a late warning during static destruction still
    // finds it.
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

// Reads `n` bytes at `offset` of the WAV into `out`; false past its end.
using WavRead = bool (*)(const void* source, std::size_t offset, std::size_t n, std::uint8_t* out);

// The layout of a WAV of `total` bytes, checked as fully as the samples' decoding needs.
bool ReadLayout(const void* source, WavRead read, std::size_t total, AudioClip::WavLayout& w, std::string* error) {
    std::uint8_t head[12];
    // The size is tested first, so a short input is refused without a read.
    if (total < 12 || !read(source, 0, 12, head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF WAVE file");
    bool haveFormat = false, haveData = false;
    std::size_t pos = 12;
    // The condition leaves room for a whole chunk header, so `total - body` below cannot wrap
    // round.
    while (pos + 8 <= total) {
        std::uint8_t chunk[8];
        if (!read(source, pos, 8, chunk)) break;
        std::size_t size = U32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t available = total - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return Fail(error, "format chunk is cut short");
            std::uint8_t f[40];
            // Just the basic 16 bytes or the full 40 are read; a chunk of 18 bytes counts as
            // basic.
            std::size_t want = size < 40 ? 16 : 40;
            if (!read(source, body, want, f)) return Fail(error, "format chunk is cut short");
            w.format = U16(f + 0);
            w.channels = U16(f + 2);
            w.rate = U32(f + 4);
            w.blockAlign = U16(f + 12);
            w.bits = U16(f + 14);
            if (w.format == 0xFFFE) {
                if (size < 40) return Fail(error, "extensible format chunk is cut short");
                w.format = U16(f + 24);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            w.dataOffset = body;
            // Streamed files may leave the size unset or too large: take what is there.
            w.dataSize = size > available ? available : size;
            haveData = true;
            // If the data comes before the format, the walk goes on to find the format.
            if (haveFormat) break;
        }
        // Nothing can follow a chunk that runs past the end; stopping here also keeps `pos` from
        // passing beyond the input.
        if (size > available) break;
        // Chunks are padded to an even length: one of 5 bytes takes up 6.
        pos = body + size + (size & 1);
    }

    if (!haveFormat) return Fail(error, "no format chunk");
    if (!haveData) return Fail(error, "no data chunk");
    if (w.format != 1 && w.format != 3) return Fail(error, "compressed WAV is not supported");
    if (w.channels < 1 || w.channels > 16) return Fail(error, "bad channel count");
    if (w.rate < 1 || w.rate > 768000) return Fail(error, "bad sample rate");
    bool bitsOk = w.format == 1 ? (w.bits == 8 || w.bits == 16 || w.bits == 24 || w.bits == 32) : (w.bits == 32 || w.bits == 64);
    if (!bitsOk) return Fail(error, "unsupported sample size");
    // For 16-bit stereo this must be 2 * 2 = 4. It also ensures that the block size is not zero,
    // which Frames divides by, and that each sample lies inside its frame.
    if (w.blockAlign != w.bits / 8 * w.channels) return Fail(error, "block size does not match the format");
    return true;
}

int KeptChannels(const AudioClip::WavLayout& w) { return w.channels > MaxChannelsKept ? MaxChannelsKept : w.channels; }
// A partial frame at the end is dropped: 10 bytes in blocks of 4 are 2 frames.
std::size_t Frames(const AudioClip::WavLayout& w) { return w.dataSize / static_cast<std::size_t>(w.blockAlign); }

// The frames of `data` (the data chunk's bytes) as floats, the first two channels kept.
std::vector<float> DecodeFrames(const std::uint8_t* data, std::size_t frames, const AudioClip::WavLayout& w) {
    const int kept = KeptChannels(w);
    const int bytesPerSample = w.bits / 8;
    std::vector<float> samples(frames * static_cast<std::size_t>(kept));
    for (std::size_t f = 0; f < frames; ++f) {
        // Steps by the file's full block, so channels beyond the kept ones are skipped.
        const std::uint8_t* frame = data + f * static_cast<std::size_t>(w.blockAlign);
        for (int c = 0; c < kept; ++c) samples[f * kept + c] = ReadSample(frame + c * bytesPerSample, w.format, w.bits);
    }
    return samples;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : _name(std::move(name)), _frequency(frequency), _channels(channels), _data(std::move(samples)) {
    // The channel count is a divisor in the next two lines, so it must be at least 1.
    if (_channels < 1) _channels = 1;
    // Cuts an incomplete last frame: 7 samples in 2 channels become 6.
    _data.resize(_data.size() - _data.size() % _channels);
    _frames = _data.size() / static_cast<std::size_t>(_channels);
}

AudioClip::AudioClip(std::string name, FileSamples source, std::size_t frames, int channels)
    : _name(std::move(name)),
      _frequency(static_cast<int>(source.layout.rate)),
      _channels(channels),
      _frames(frames),
      _source(std::make_unique<FileSamples>(std::move(source))) {}

// The first call on a clip from a file blocks while the samples are read; calls from other threads
// wait for that one read. Clips made from samples return at once.
const std::vector<float>& AudioClip::Data() const {
    if (_source) std::call_once(_decodeOnce, [this] { Decode(); });
    return _data;
}

// Judged by the size of the data, so a file clip without frames counts as decoded from the start.
bool AudioClip::IsDecoded() const { return !_source || _data.size() == _frames * static_cast<std::size_t>(_channels); }

// Runs once through Data. It trusts the layout found at loading and does not parse the header
// again, and a failed read is not tried again later.
void AudioClip::Decode() const {
    const WavLayout& w = _source->layout;
    const std::size_t bytes = _frames * static_cast<std::size_t>(w.blockAlign);
    std::vector<std::uint8_t> raw(bytes);
    std::ifstream in(_source->file, std::ios::binary);
    if (in) in.seekg(static_cast<std::streamoff>(w.dataOffset));
    if (!in || !in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(bytes))) {
        // The content changed under the running game: the clip keeps its length, in silence.
        Log::Warningf("Audio clip {} could not be read again from {}; it plays silent", _name, _source->file);
        // The buffer gets its full size, so code that goes by the frame count stays within it.
        _data.assign(_frames * static_cast<std::size_t>(_channels), 0.0f);
        return;
    }
    _data = DecodeFrames(raw.data(), _frames, w);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> samples) {
    if (frequency <= 0 || channels <= 0) {
        Log::Warningf("Audio clip '{}' has no valid format ({} Hz, {} channels)", name, frequency, channels);
        return nullptr;
    }
    // Keeps the first two channels of each frame and drops the others without mixing them in: of
    // six channels, samples 0 and 1, then 6 and 7.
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

// The samples are decoded before it returns, so `bytes` need not outlive the call. `error` may be
// null.
std::shared_ptr<AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
    WavLayout w;
    WavRead read = [](const void* src, std::size_t offset, std::size_t n, std::uint8_t* out) {
        auto b = *static_cast<const std::span<const std::uint8_t>*>(src);
        // Compares by subtraction, because `offset + n` could overflow.
        if (offset > b.size() || n > b.size() - offset) return false;
        std::memcpy(out, b.data() + offset, n);
        return true;
    };
    if (!ReadLayout(&bytes, read, bytes.size(), w, error)) return nullptr;
    return std::make_shared<AudioClip>(std::move(name), static_cast<int>(w.rate), KeptChannels(w),
                                       DecodeFrames(bytes.data() + w.dataOffset, Frames(w), w));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, std::string name) {
    if (name.empty()) name = file;
    // Opened at the end so that tellg gives the file's size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        WarnOnce(file, fmt::format("Audio clip file not found: {}", file));
        return nullptr;
    }
    const auto end = in.tellg();
    // A failed tellg gives -1 and so a size of 0, which ReadLayout refuses.
    const std::size_t total = end > 0 ? static_cast<std::size_t>(end) : 0;
    WavRead read = [](const void* src, std::size_t offset, std::size_t n, std::uint8_t* out) {
        auto& s = *static_cast<std::ifstream*>(const_cast<void*>(src));
        // An earlier read past the end leaves error flags that would make the seek fail.
        s.clear();
        s.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(s.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)));
    };
    WavLayout w;
    std::string error;
    if (!ReadLayout(&in, read, total, w, &error)) {
        WarnOnce(file, fmt::format("Audio clip could not be read: {} ({})", file, error));
        return nullptr;
    }
    // Not std::make_shared: the constructor that takes the file's layout is private.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), FileSamples{file, w}, Frames(w), KeptChannels(w)));
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view path) {
    auto file = Resources::FindFile(path, {".wav"});
    if (!file) {
        WarnOnce(std::string(path), fmt::format("Audio clip not found: {}", path));
        return nullptr;
    }
    // The clip is named after the resource path asked for, not the file found.
    return LoadFile(*file, std::string(path));
}

}  // namespace engine
