#pragma once
// The silent back end: play positions move on with frame time (so a sound stops being played
// after its length divided by its pitch), and every sound started is recorded for tests.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Played {
        std::string clip;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool oneShot = false;
        std::string group;  // the mixer group's name, empty when routed to none
        int frame = 0;      // Time::FrameCount() when it started
    };

    bool Open(SoftwareMixer& mixer) override;
    void Close() override;
    void Tick(double unscaledSeconds) override;
    std::string Name() const override { return "null"; }

    const std::vector<Played>& PlayedSounds() const { return _played; }
    // How many times a clip of that name was started.
    int PlayCount(const std::string& clip) const;
    void ClearPlayed() { _played.clear(); }

private:
    SoftwareMixer* _mixer = nullptr;
    std::vector<Played> _played;
};

}  // namespace engine
