#pragma once
// A group of a mixer: the sources routed to it are scaled by its volume and its parents'.
// Volumes are in decibels; at -80 dB or below a group is silent.
#include <atomic>
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    static constexpr float MinDecibels = -80.0f;
    static constexpr float MaxDecibels = 20.0f;

    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent, std::weak_ptr<AudioMixer> mixer);

    const std::string& Name() const { return _name; }
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return _parent; }
    std::shared_ptr<AudioMixer> audioMixer() const { return _mixer.lock(); }

    float VolumeDecibels() const { return _decibels.load(std::memory_order_relaxed); }
    // The value is kept as set (-140 reads back as -140); the gain uses it clamped to -80..20 dB.
    void SetVolumeDecibels(float db);
    // The linear gain of this group and its parents; safe to read from the audio thread.
    float Gain() const;

    static float DecibelsToGain(float db);

private:
    std::string _name;
    std::shared_ptr<AudioMixerGroup> _parent;
    std::weak_ptr<AudioMixer> _mixer;
    std::atomic<float> _decibels{0.0f};
    std::atomic<float> _gain{1.0f};
};

}  // namespace engine
