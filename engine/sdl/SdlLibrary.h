#pragma once
// SDL2, opened the first time something asks for it (a window, sound, input, the clipboard)
// rather than when the program starts: SDL and the forty-odd libraries it needs cost a
// headless start a tenth of its time, and a headless run never needs them. The engine calls
// SDL's functions as usual; the ones it uses are defined here and pass each call on.
namespace engine {

class SdlLibrary {
public:
    // Opens SDL if not yet done; false (with an error logged once) when it cannot be loaded.
    static bool Load();
    // Whether SDL has been opened (nothing loads it).
    static bool IsLoaded();
};

}  // namespace engine
