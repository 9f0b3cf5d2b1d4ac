#pragma once
// How the game's window is opened (from the command line: --headless, --screenshots DIR).
#include <string>

namespace engine {

struct WindowOptions {
    bool Headless = false;           // no window, no GL: the null device
    std::string ScreenshotsDir;      // when set, a PNG every ScreenshotInterval seconds
    double ScreenshotInterval = 5.0; // seconds of game-loop time
    int Width = 540;                 // the window, or the frame size without one
    int Height = 960;
    std::string Title = "Parcel Farm";
    bool VSync = true;
};

}  // namespace engine
