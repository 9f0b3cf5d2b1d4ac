// Parcel Farm: starts the engine, loads the first scene and runs the frame loop, in a window
// or headless on the virtual clock.
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "app/Startup.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"

using namespace engine;

#ifdef PF_MIMALLOC
#include <mimalloc.h>
// The farm's objects are allocated in huge pages where the system offers them: building a world
// touches some thirty megabytes of fresh memory, and faulting it in page by page was a third
// of the start. The allocator reads this once, as it starts, so it is set before any library's
// start-up code runs (and so before the first allocation).
static void UseLargePages(int, char**, char**) { mi_option_enable(mi_option_large_os_pages); }
[[gnu::section(".preinit_array"), gnu::used]] static void (*const g_useLargePages)(int, char**, char**) = UseLargePages;
#endif

// One frame interval in milliseconds a line, for scripts/frametimes.
static void WriteFrameTimes(const std::string& file, const std::vector<float>& intervals) {
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) {
        Log::Warningf("Frame times could not be written to {}", file);
        return;
    }
    for (float ms : intervals) std::fprintf(f, "%.3f\n", ms);
    std::fclose(f);
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = pf::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "parcelfarm: %s\n%s\n", error.c_str(), pf::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s\n", pf::Usage().c_str());
        return 0;
    }
    if (int code = pf::StartGame(*options, argv[0]); code != 0) return code;
    pf::RunFirstFrame(*options);

    const bool simulated = options->seconds.has_value();
    if (simulated) {
        Loop::RunFor(*options->seconds);
        pf::LeaveAsPhone();
        Log::Infof("Ran {} s of game time in {} frames", *options->seconds, Time::FrameCount());
    } else {
        // Frames start on a fixed beat rather than a sleep after each one, so the sleep's own
        // lateness does not add up: the last half millisecond before a frame is waited out
        // awake. A frame that overran starts the beat again from its end.
        std::vector<float> intervals;
        double next = Clock::Monotonic(), last = -1;
        while (!Loop::QuitRequested()) {
            double start = Clock::Monotonic();
            if (last >= 0 && !options->frameTimesFile.empty())
                intervals.push_back(static_cast<float>((start - last) * 1e3));
            last = start;
            Loop::StepReal();
            int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
            next += 1.0 / fps;
            double now = Clock::Monotonic();
            if (next < now) next = now;
            if (next - now > 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(next - now - 0.0005));
            while (Clock::Monotonic() < next) std::this_thread::yield();
        }
        if (!options->frameTimesFile.empty()) WriteFrameTimes(options->frameTimesFile, intervals);
    }
    pf::StopGame();
    return 0;
}
