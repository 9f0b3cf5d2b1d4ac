#pragma once
// A sound held in memory as 32-bit float frames (one or two channels) at its own sample rate;
// the mixer resamples it. Clips come from WAV files under data/ or are made in code. A clip
// read from a file knows its format and length from the file's header at once, and reads and
// decodes its samples the first time they are needed (the mixer asks when a device that makes
// sound starts playing it), so a silent run never decodes a sound.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    // Interleaved samples; more than two channels keep the first two.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int frequency, int channels, std::vector<float> samples);
    // Parses a WAV image (PCM 8, 16, 24 or 32 bits, or float 32 or 64 bits). Null with the
    // reason in `error` when the bytes are no usable WAV.
    static std::shared_ptr<AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string* error = nullptr);
    // A WAV file by file-system path; null with a warning when missing or unreadable. Its
    // samples are read when first needed.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file, std::string name = {});
    // A clip by resource path under the content folder ("audio/Money", ".wav" is added);
    // what Resources::Load<AudioClip> calls. Null with a warning, once a path, when missing.
    static std::shared_ptr<AudioClip> LoadResource(std::string_view path);

    const std::string& Name() const { return _name; }
    float length() const { return _frequency > 0 ? static_cast<float>(samples()) / _frequency : 0.0f; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // Frames (one sample per channel each).
    int samples() const { return static_cast<int>(_frames); }
    // Interleaved frames, `channels()` floats each (read from the file on first use).
    const std::vector<float>& Data() const;
    bool IsDecoded() const;

    // Where a WAV's samples lie and how they are written (engine-internal).
    struct WavLayout {
        int format = 0, channels = 0, bits = 0, blockAlign = 0;
        std::uint32_t rate = 0;
        std::size_t dataOffset = 0, dataSize = 0;
    };

private:
    struct FileSamples {
        std::string file;
        WavLayout layout;
    };
    AudioClip(std::string name, FileSamples source, std::size_t frames, int channels);
    void Decode() const;

    std::string _name;
    int _frequency;
    int _channels;
    std::size_t _frames = 0;
    std::unique_ptr<FileSamples> _source;  // a file clip's samples, until decoded
    mutable std::once_flag _decodeOnce;
    mutable std::vector<float> _data;
};

}  // namespace engine
