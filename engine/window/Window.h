#pragma once
// The game's window and its OpenGL context, or none in headless runs.
//
// Open() picks what this machine offers: a desktop window when a display exists; SDL's
// offscreen driver (EGL on Mesa's software rasteriser) when none does; a surfaceless EGL
// context when SDL cannot make one; and the null device (headless) when no GL context can
// be had at all, or when asked. It then installs the render pass with the device, starts the
// periodic screenshots when a folder is given, and pumps the window system's events in the
// loop's message stage: quit asks Application::Quit(), focus lost and gained pause and resume
// the application, and every raw event goes to the listeners (the input module).
#include <functional>
#include <string>

#include "engine/render/RenderDevice.h"
#include "engine/window/WindowOptions.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

enum class WindowBackend { None, Desktop, Offscreen, Surfaceless };

class Window {
public:
    // True when frames are drawn by OpenGL; false when the run goes on headless (asked, or
    // no context could be made; the log says which).
    static bool Open(const WindowOptions& options);
    // Frees the device, the context and the window; the render pass keeps running on the
    // null device.
    static void Close();
    static bool IsOpen();

    static WindowBackend Backend();
    static const char* BackendName(WindowBackend backend);
    // The device frames are drawn with (the null device when headless).
    static RenderDevice& Device();
    // Shows the back buffer (the render pass calls it after each frame).
    static void SwapBuffers();
    // The SDL window, or none (headless, surfaceless).
    static SDL_Window* Handle();

    using EventListener = std::function<void(const SDL_Event&)>;
    static int AddEventListener(EventListener listener);
    static void RemoveEventListener(int id);
    // Drains the window system's queue (hooked into the message stage; tests may call it).
    static void PumpEvents();

    struct Size {
        int width = 0;
        int height = 0;
        bool operator==(const Size&) const = default;
    };
    // The largest whole multiple of shape that fits within room; shape itself when room or
    // shape has no area.
    static Size LargestFit(Size shape, Size room);
};

}  // namespace engine
