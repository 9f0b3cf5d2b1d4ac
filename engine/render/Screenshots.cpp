/*
 * Reads the last frame back from the render device and writes it as a PNG, either on request or on
 * a schedule. StartPeriodic only arms the shared state; AfterFrame, called once per frame, decides
 * whether a picture is due, names it and records the path once it is written.
 */
#include "engine/render/Screenshots.h"

#include <stb/stb_image_write.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/render/Render.h"

namespace engine {

namespace {
struct ShotState {
    bool periodic = false;
    std::string dir;
    double interval = 5.0;
    double next = 0.0;
    bool first = true;
    int count = 0;
    bool warned = false;
    std::vector<std::string> written;
};
ShotState& S() {
    static ShotState s;
    return s;
}

bool Write(const std::string& path, bool quiet) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!Render::Device().ReadPixels(rgba, w, h) || w <= 0 || h <= 0) {
        if (!quiet) Log::Warningf("Screenshot {} not taken: the {} device keeps no frame", path, Render::Device().Name());
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // The error code is ignored here because a folder that could not be made shows up as a failed
    // PNG write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Log::Warningf("Screenshot {} could not be written", path);
        return false;
    }
    return true;
}
}  // namespace

bool Screenshots::Capture(const std::string& path) { return Write(path, false); }

void Screenshots::StartPeriodic(const std::string& dir, double intervalSeconds) {
    auto& s = S();
    s.periodic = true;
    s.dir = dir;
    s.interval = intervalSeconds > 0.0 ? intervalSeconds : 5.0;
    // Makes the next frame due at once, whatever an earlier run left in the next time.
    s.first = true;
    s.count = 0;
    s.warned = false;
    s.written.clear();
}

void Screenshots::StopPeriodic() { S().periodic = false; }

const std::vector<std::string>& Screenshots::Written() { return S().written; }

void Screenshots::AfterFrame() {
    auto& s = S();
    if (!s.periodic) return;
    double now = Time::UnscaledTimeDouble();
    // The small tolerance keeps rounding in the summed time from delaying a picture by a frame.
    if (!s.first && now + 1e-9 < s.next) return;
    if (Render::Device().IsNull()) {
        if (!s.warned) Log::Warning("Screenshots need a rendering device; none are written in headless runs");
        s.warned = true;
        return;
    }
    char name[32];
    // The count grows only after a successful write, so a failed picture's number is used again.
    std::snprintf(name, sizeof name, "shot-%04d.png", s.count + 1);
    std::string path = (std::filesystem::path(s.dir) / name).string();
    // Keep to the schedule even when a write fails, so a full disk is not retried every frame.
    s.next = (s.first ? now : s.next) + s.interval;
    // After a long stall the missed pictures are skipped, not caught up. With interval 5 and next
    // at 10, a frame at 10.2 sets 15, but one at 17 sets 22.
    if (s.next <= now) s.next = now + s.interval;
    s.first = false;
    if (Write(path, false)) {
        ++s.count;
        s.written.push_back(path);
    }
}

}  // namespace engine
