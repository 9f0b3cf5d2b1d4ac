#pragma once
// Sound through SDL: the device's callback thread pulls the mix.
#include <cstdint>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    ~SdlAudioBackend() override;
    bool Open(SoftwareMixer& mixer) override;
    void Close() override;
    std::string Name() const override { return "sdl"; }
    int SampleRate() const { return _rate; }

private:
    static void Callback(void* user, std::uint8_t* stream, int len);
    SoftwareMixer* _mixer = nullptr;
    std::uint32_t _device = 0;
    int _rate = 0;
    bool _subsystem = false;
};

}  // namespace engine
