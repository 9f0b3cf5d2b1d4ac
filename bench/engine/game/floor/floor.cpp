// The floors the game's own figures are read against: a program linked to the same libraries
// (and, with mimalloc, the same allocator start) that starts and does nothing, or with
// `--window SECONDS` opens the game's window and context and only clears and swaps, at the
// game's frame rate, for so many seconds of real time.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/Options.h"
#include "app/Startup.h"
#include "engine/loop/Clock.h"
#include "engine/math/Color.h"
#include "engine/render/Render.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/window/Window.h"

#ifdef PF_MIMALLOC
#include <mimalloc.h>
static void UseLargePages(int, char**, char**) { mi_option_enable(mi_option_large_os_pages); }
[[gnu::section(".preinit_array"), gnu::used]] static void (*const g_useLargePages)(int, char**, char**) = UseLargePages;
#endif

int main(int argc, char** argv) {
    // Never true: keeps the game's start-up linked in, as it is in the game.
    if (argc > 1000) return pf::StartGame(pf::Options(), argv[0]);
    if (argc < 3 || std::string(argv[1]) != "--window") return 0;
    const double seconds = std::atof(argv[2]);
    if (!engine::Window::Open(engine::WindowOptions())) return 1;
    engine::RenderDevice& dev = engine::Render::Device();
    const double end = engine::Clock::Monotonic() + seconds;
    double next = engine::Clock::Monotonic();
    while (engine::Clock::Monotonic() < end) {
        engine::Window::PumpEvents();
        dev.BeginFrame(engine::Screen::Width(), engine::Screen::Height());
        dev.Clear(true, true, engine::Color::Black());
        dev.EndFrame();
        next += 1.0 / 60.0;
        double left = next - engine::Clock::Monotonic();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        else next = engine::Clock::Monotonic();
    }
    engine::Window::Close();
    return 0;
}
