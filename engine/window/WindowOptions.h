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
    // A desktop window opens at the largest size of Width:Height's shape that fits the
    // display's usable area (a 768-line screen cuts a 960-line window off).
    bool FitDisplay = false;
    std::string Title = "Parcel Farm";
    bool VSync = true;
};

}  // namespace engine
