#pragma once
// The sound system: one software mixer, one back end, and its two frame steps (play
// positions at the start of a frame, the sources' volumes and filters at its end).
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoftwareMixer.h"

namespace engine {

class NullAudioBackend;

class Audio {
public:
    // Hooks sound into the frame loop (once) and makes `backend` the output; with none, or
    // when the device cannot be opened, a silent back end takes its place. Calling it again
    // swaps the back end.
    static AudioBackend& Install(std::unique_ptr<AudioBackend> backend = nullptr);
    // Installs a fresh silent back end and returns it (tests, headless runs).
    static NullAudioBackend& InstallNull();

    static SoftwareMixer& Mixer();
    static AudioBackend* Backend();

    // The frame steps (hooked by Install; tests may call them).
    static void Tick(double unscaledSeconds);
    static void Sync();

    // Closes the back end (the app, before it shuts SDL down); sound stays silent after.
    static void Shutdown();

    // Stops every sound and restores the listener's volume, pause and filter (tests).
    static void Reset();
};

}  // namespace engine
