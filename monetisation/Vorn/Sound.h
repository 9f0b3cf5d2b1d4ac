#pragma once
// The game's audio while an ad plays: muted when the ad opens, put back as it was when the
// ad's result comes.
namespace Vorn::Extend {

class Sound {
public:
    static constexpr bool USE_AUDIO_LISTENER = true;
    // The pause state to restore; remembered when an ad mutes the audio.
    static inline bool audioListennerPause = true;

    static bool IsPaused();
    static void SoundMute();
    static void SoundOpen();
};

}  // namespace Vorn::Extend
