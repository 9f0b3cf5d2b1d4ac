#pragma once
// The screen the game draws to: the window's drawable size, or the offscreen target's in
// headless runs; its dots per inch; and whether the device may dim and sleep.
#include <functional>

namespace engine {

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int Width();
    static int Height();
    // Dots per inch; 0 when the system does not say.
    static float Dpi();
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);
    // Asks for a new size: the window follows when there is one, and the size changes at once.
    static void SetResolution(int width, int height);

    // Set by the window module: the size it reports, its dpi, and how it carries out requests.
    static void SetSizeFromWindow(int width, int height);
    static void SetDpi(float dpi);
    static void SetResolutionHandler(std::function<void(int, int)> handler);
    static void SetSleepHandler(std::function<void(int)> handler);
    static void Reset();  // tests
};

}  // namespace engine
