// Parcel Farm: starts the engine, loads the first scene and runs the frame loop, in a window
// or headless on the virtual clock.
#include <chrono>
#include <cstdio>
#include <thread>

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
        while (!Loop::QuitRequested()) {
            double start = Clock::Monotonic();
            Loop::StepReal();
            int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
            double left = 1.0 / fps - (Clock::Monotonic() - start);
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
    pf::StopGame();
    return 0;
}
