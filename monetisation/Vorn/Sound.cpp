/*
 * Pauses the engine's audio listener and later sets it to the state held in audioListennerPause,
 * which SoundMute itself does not record.
 */
#include "monetisation/Vorn/Sound.h"

#include "engine/audio/AudioListener.h"

namespace Vorn::Extend {

bool Sound::IsPaused() { return engine::AudioListener::IsPaused(); }
void Sound::SoundMute() { engine::AudioListener::SetPause(true); }
void Sound::SoundOpen() { engine::AudioListener::SetPause(audioListennerPause); }

}  // namespace Vorn::Extend
