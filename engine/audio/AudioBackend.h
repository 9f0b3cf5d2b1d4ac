#pragma once
// Where the mix goes: a sound device, or nowhere (headless runs and tests).
#include <string>

namespace engine {

class SoftwareMixer;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts output from `mixer`; false when the device cannot be opened.
    virtual bool Open(SoftwareMixer& mixer) = 0;
    virtual void Close() = 0;
    // Once a frame on the main thread with the real time since the last frame.
    virtual void Tick(double unscaledSeconds) {}
    virtual std::string Name() const = 0;
};

}  // namespace engine
