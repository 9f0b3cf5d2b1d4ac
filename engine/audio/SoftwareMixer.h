#pragma once
// Mixes the playing voices into stereo float frames. The audio back end's thread calls Mix;
// the main thread starts, changes and stops voices. Both take one short lock; the audio
// thread never frees anything (finished voices are collected on the main thread).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/LowPass.h"

namespace engine {

using VoiceId = std::uint64_t;

// What the main thread may change while a voice plays.
struct VoiceParams {
    float volume = 1.0f;
    float pitch = 1.0f;  // 0.5 plays an octave lower, for twice the clip's length
    bool loop = false;
    std::shared_ptr<AudioMixerGroup> group;
    float lowPassCutoff = 0.0f;  // Hz; 0 for none
    float lowPassQ = 1.0f;
};

class SoftwareMixer {
public:
    static constexpr int Channels = 2;
    static constexpr int DefaultSampleRate = 48000;

    explicit SoftwareMixer(int sampleRate = DefaultSampleRate);

    int SampleRate() const;
    void SetSampleRate(int rate);

    // Starts a voice at `startSeconds` into the clip; 0 when there is no clip.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startSeconds = 0,
                 bool oneShot = false);
    void Set(VoiceId id, const VoiceParams& params);
    void Stop(VoiceId id);
    void StopAll();
    void SetPaused(VoiceId id, bool paused);
    // A voice that exists and has not reached the end of its clip (paused ones count).
    bool IsActive(VoiceId id) const;
    // Seconds into the clip; 0 for a finished or unknown voice.
    double Time(VoiceId id) const;
    void SetTime(VoiceId id, double seconds);
    // Frees finished voices; main thread.
    void Collect();
    int ActiveVoiceCount() const;

    // The listener: overall volume, pause of all playing, and its low-pass.
    void SetMasterVolume(float volume);
    float MasterVolume() const;
    void SetListenerPaused(bool paused);
    bool ListenerPaused() const;
    void SetMasterLowPass(float cutoff, float q);

    // Writes `frames` stereo frames (interleaved) of the mix, clamped to -1..1.
    void Mix(float* out, int frames);
    // Moves every playing voice on by `seconds` without making sound (the silent back end).
    void Advance(double seconds);

    // Whether a back end mixes sound from the voices (the silent one only moves them on): then
    // a clip's samples are read when it starts playing.
    void SetRenders(bool renders) { _renders = renders; }

    // Told of every voice started (main thread), for recording back ends.
    using StartObserver = std::function<void(const AudioClip& clip, const VoiceParams& params, bool oneShot)>;
    void SetStartObserver(StartObserver observer);

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double position = 0;  // in clip frames
        bool paused = false;
        bool finished = false;
        LowPass filter;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void AdvanceVoice(Voice& v, double clipFrames);

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    VoiceId _nextId = 1;
    int _rate;
    float _masterVolume = 1.0f;
    bool _listenerPaused = false;
    float _masterCutoff = 0.0f, _masterQ = 1.0f;
    LowPass _masterFilter;
    StartObserver _observer;
    bool _renders = false;
};

}  // namespace engine
