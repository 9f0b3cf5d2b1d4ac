/*
 * Builds predictable input for the sound tests and measures what comes out: clips synthesised in
 * memory, an RMS meter for mixed stereo, and WAV images put together byte by byte. The clip makers
 * hand finished float samples to AudioClip::FromSamples. MakeWav encodes the samples first, then
 * the format chunk, and writes the headers last, because the RIFF and chunk headers carry sizes
 * known only once both bodies exist. The Put helpers append bytes lowest first by shifting, so the
 * image is the same whatever the byte order of the host.
 */
#pragma once
// Clips and buffers for the sound tests.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

// A clip of `seconds` at `rate` holding a constant level (easy to recognise in a mix).
inline std::shared_ptr<engine::AudioClip> Level(std::string name, double seconds, float level = 0.5f, int rate = 1000) {
    // The frame count is cut to a whole number: 0.1 seconds at rate 1000 gives 100 frames.
    return engine::AudioClip::FromSamples(std::move(name), rate, 1,
                                          std::vector<float>(static_cast<size_t>(seconds * rate), level));
}

inline std::shared_ptr<engine::AudioClip> Sine(std::string name, double hz, double seconds, int rate, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<size_t>(seconds * rate));
    // The phase comes from the index in double precision rather than from a running sum, so no
    // rounding error builds up over a long clip.
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return engine::AudioClip::FromSamples(std::move(name), rate, 1, std::move(s));
}

// Root mean square of the left channel of interleaved stereo frames, from frame `from` on.
inline double RmsLeft(const std::vector<float>& stereo, size_t from = 0) {
    double sum = 0;
    size_t n = 0;
    // `f` counts frames while size() counts samples, hence the doubling. A `from` at or past the
    // end leaves n at 0, which gives 0 instead of a division by zero.
    for (size_t f = from; 2 * f < stereo.size(); ++f, ++n) sum += stereo[2 * f] * stereo[2 * f];
    return n ? std::sqrt(sum / n) : 0.0;
}

// A WAV image in the given layout, the samples given as values in -1..1.
struct WavSpec {
    int format = 1;  // 1 PCM, 3 float, 0xFFFE extensible (PCM inside)
    int channels = 1;
    int rate = 8000;
    int bits = 16;
};

// Takes an int so that negative samples can be passed: -2 is stored as FE FF, its low two bytes in
// two's complement.
inline void Put16(std::vector<std::uint8_t>& b, int v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters and no terminator, so a shorter name needs its padding, as in
// "fmt ".
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

inline std::vector<std::uint8_t> MakeWav(const WavSpec& spec, const std::vector<float>& samples) {
    std::vector<std::uint8_t> data;
    for (float s : samples) {
        if (spec.format == 3 && spec.bits == 32) {
            std::uint32_t u;
            // Float samples keep their bit pattern, so they are neither scaled nor rounded.
            std::memcpy(&u, &s, 4);
            Put32(data, u);
            continue;
        }
        switch (spec.bits) {
        // 8-bit WAV samples are unsigned around 128: -1 becomes 1, 0 becomes 128 and 1 becomes
        // 255.
        case 8: data.push_back(static_cast<std::uint8_t>(std::lround(128 + s * 127))); break;
        case 16: Put16(data, static_cast<int>(std::lround(s * 32767))); break;
        case 24: {
            // The low three bytes of the int hold the 24-bit value, sign included: -1 gives
            // -8388607, stored as 01 00 80.
            int v = static_cast<int>(std::lround(s * 8388607));
            for (int i = 0; i < 3; ++i) data.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
            break;
        }
        // The factor is a double because a float would round it up to 2147483648, and a sample of
        // 1 would then overflow 32 bits.
        default: Put32(data, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(s * 2147483647.0))));
        }
    }
    std::vector<std::uint8_t> fmt;
    // Bytes in one frame across the channels: 16-bit stereo gives 4, so at 8000 Hz the byte rate
    // below is 32000.
    int block = spec.channels * spec.bits / 8;
    Put16(fmt, spec.format);
    Put16(fmt, spec.channels);
    Put32(fmt, spec.rate);
    Put32(fmt, spec.rate * block);
    Put16(fmt, block);
    Put16(fmt, spec.bits);
    if (spec.format == 0xFFFE) {
        // The length of what follows in this chunk: 2 + 4 + 2 + 14 bytes. With it the chunk grows
        // from 16 to 40 bytes.
        Put16(fmt, 22);
        Put16(fmt, spec.bits);
        Put32(fmt, 0);
        Put16(fmt, 1);  // PCM sub-format, then the rest of its GUID
        for (int i = 0; i < 14; ++i) fmt.push_back(0);
    }
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // Counts what comes after this field: the WAVE tag, two 8-byte chunk headers and both bodies.
    // One mono 16-bit sample gives 4 + 8 + 16 + 8 + 2 = 38.
    Put32(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, static_cast<std::uint32_t>(fmt.size()));
    out.insert(out.end(), fmt.begin(), fmt.end());
    PutTag(out, "data");
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

}  // namespace audiotest
