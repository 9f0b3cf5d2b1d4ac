/*
 * Holds the process-wide screen size, dpi and sleep setting in one lazily created state, which the
 * game reads and the window module feeds. Requests from the game are stored first and then passed
 * to a handler if one is set, so they also take effect without a window.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    float dpi = 96.0f;
    int sleep = Screen::SystemSetting;
    std::function<void(int, int)> resolution;
    std::function<void(int)> sleepHandler;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
float Screen::Dpi() { return S().dpi; }
int Screen::SleepTimeout() { return S().sleep; }

void Screen::SetSleepTimeout(int timeout) {
    S().sleep = timeout;
    if (S().sleepHandler) S().sleepHandler(timeout);
}

void Screen::SetResolution(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    S().width = width;
    S().height = height;
    if (S().resolution) S().resolution(width, height);
}

// Unlike SetResolution this does not call the handler, so a size reported by the window is not
// sent back to it as a request.
void Screen::SetSizeFromWindow(int width, int height) {
    S().width = std::max(1, width);
    S().height = std::max(1, height);
}

void Screen::SetDpi(float dpi) { S().dpi = dpi > 0.0f ? dpi : 0.0f; }
void Screen::SetResolutionHandler(std::function<void(int, int)> handler) { S().resolution = std::move(handler); }
void Screen::SetSleepHandler(std::function<void(int)> handler) { S().sleepHandler = std::move(handler); }

// Drops both handlers as well as the values.
void Screen::Reset() { S() = ScreenState(); }

}  // namespace engine
