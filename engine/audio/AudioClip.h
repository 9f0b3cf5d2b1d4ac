#pragma once
// A sound held in memory as 32-bit float frames (one or two channels) at its own sample rate;
// the mixer resamples it. Clips come from WAV files under data/ or are made in code.
#include <cstdint>
#include <memory>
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
    // A WAV file by file-system path; null with a warning when missing or unreadable.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& file, std::string name = {});
    // A clip by resource path under the content folder ("audio/Money", ".wav" is added);
    // what Resources::Load<AudioClip> calls. Null with a warning, once a path, when missing.
    static std::shared_ptr<AudioClip> LoadResource(std::string_view path);

    const std::string& Name() const { return _name; }
    float length() const { return _frequency > 0 ? static_cast<float>(samples()) / _frequency : 0.0f; }
    int frequency() const { return _frequency; }
    int channels() const { return _channels; }
    // Frames (one sample per channel each).
    int samples() const { return _channels > 0 ? static_cast<int>(_data.size() / _channels) : 0; }
    // Interleaved frames, `channels()` floats each.
    const std::vector<float>& Data() const { return _data; }

private:
    std::string _name;
    int _frequency;
    int _channels;
    std::vector<float> _data;
};

}  // namespace engine
