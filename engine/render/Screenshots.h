#pragma once
// PNG pictures of rendered frames: one on request, or one every so many seconds while a
// folder is set (the --screenshots option).
#include <string>
#include <vector>

namespace engine {

class Screenshots {
public:
    // Writes the last finished frame to `path` (folders made as needed). False, with a
    // warning, when the device keeps no pixels (headless) or the file cannot be written.
    static bool Capture(const std::string& path);

    // From the next rendered frame on, writes "DIR/shot-0001.png", "shot-0002.png", ...:
    // the first frame, then one whenever `intervalSeconds` of unscaled game-loop time have
    // passed since the last picture.
    static void StartPeriodic(const std::string& dir, double intervalSeconds = 5.0);
    static void StopPeriodic();
    // Paths written by the periodic writer, in order.
    static const std::vector<std::string>& Written();

    // Called by the render pass after each frame.
    static void AfterFrame();
};

}  // namespace engine
