/*
 * Hangs an observer on the mixer so that each voice started is appended to a list, and lets Tick
 * move the voices on until Close detaches both.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/audio/SoftwareMixer.h"
#include "engine/loop/Time.h"

namespace engine {

bool NullAudioBackend::Open(SoftwareMixer& mixer) {
    _mixer = &mixer;
    mixer.SetStartObserver([this](const AudioClip& clip, const VoiceParams& p, bool oneShot) {
        _played.push_back({clip.Name(), p.volume, p.pitch, p.loop, oneShot, p.group ? p.group->Name() : std::string(),
                           Time::FrameCount()});
    });
    return true;
}

void NullAudioBackend::Close() {
    // The observer captures this object, so it is taken off while the mixer pointer is still at
    // hand.
    if (_mixer) _mixer->SetStartObserver(nullptr);
    _mixer = nullptr;
}

void NullAudioBackend::Tick(double unscaledSeconds) {
    if (_mixer) _mixer->Advance(unscaledSeconds);
}

int NullAudioBackend::PlayCount(const std::string& clip) const {
    return static_cast<int>(std::count_if(_played.begin(), _played.end(), [&](const Played& p) { return p.clip == clip; }));
}

}  // namespace engine
