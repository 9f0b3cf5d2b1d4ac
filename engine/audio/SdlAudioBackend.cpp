/*
 * Opens an SDL audio device whose callback thread pulls float stereo frames from the mixer. Open
 * gives the mixer its rate before the device is unpaused, and Close ends the callbacks before it
 * lets go of the mixer.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include "engine/audio/SoftwareMixer.h"
#include "engine/log/Log.h"

namespace engine {

SdlAudioBackend::~SdlAudioBackend() { Close(); }

bool SdlAudioBackend::Open(SoftwareMixer& mixer) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("Sound is off: SDL audio could not start ({})", SDL_GetError());
        return false;
    }
    // From here on Close has a subsystem to give back, also when opening the device fails.
    _subsystem = true;
    SDL_AudioSpec want{};
    want.freq = SoftwareMixer::DefaultSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = SoftwareMixer::Channels;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    _mixer = &mixer;
    // Only the frequency may differ from the request, so Callback can count on float samples in
    // two channels.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (_device == 0) {
        Log::Warningf("Sound is off: no audio device ({})", SDL_GetError());
        _mixer = nullptr;
        Close();
        return false;
    }
    _rate = have.freq;
    mixer.SetSampleRate(have.freq);
    mixer.SetRenders(true);
    // SDL opens a device paused: no callback runs before the mixer knows the real rate.
    SDL_PauseAudioDevice(_device, 0);
    Log::Infof("Sound: {} Hz through '{}'", have.freq, SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return true;
}

void SdlAudioBackend::Close() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for a callback in progress
        _device = 0;
    }
    if (_mixer) _mixer->SetRenders(false);
    _mixer = nullptr;
    if (_subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystem = false;
    }
}

void SdlAudioBackend::Callback(void* user, std::uint8_t* stream, int len) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    // A frame is two floats, 8 bytes, so 8192 bytes make 1024 frames.
    int frames = len / static_cast<int>(sizeof(float) * SoftwareMixer::Channels);
    if (self->_mixer) self->_mixer->Mix(reinterpret_cast<float*>(stream), frames);
    else SDL_memset(stream, 0, len);
}

}  // namespace engine
