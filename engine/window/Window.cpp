/*
 * Keeps one process-wide window state and moves it between open and closed. Open tries its SDL and
 * EGL backends in turn and hands the render pass the first GL device it gets, or else the null
 * device; a failed try leaves no window, context or started subsystem behind for the next. While
 * open, the loop's message stage drains SDL's queue, turning focus and visibility into pauses and
 * size changes into screen sizes. Close takes the window down but keeps the loop hook and the
 * listeners for the next Open.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Loop.h"
#include "engine/render/GLRenderDevice.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Render.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshots.h"
#include "engine/window/EglContext.h"

namespace engine {

namespace {

// The two init flags record which SDL subsystems were started here, so that Close quits just
// those. The null device is a member, so it outlives any window and can take over the render pass
// at any time.
struct WindowState {
    bool open = false;
    bool hooked = false;
    bool videoInit = false;
    bool eventsInit = false;
    bool focused = true;
    bool shown = true;  // neither minimised nor hidden
    WindowBackend backend = WindowBackend::None;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<EglContext> egl;
    std::unique_ptr<GLRenderDevice> gl;
    NullRenderDevice null{NullRenderDevice::Mode::Discard};
    int nextListener = 1;
    std::vector<std::pair<int, Window::EventListener>> listeners;
};

// Built on first use, so it is ready even when called during another file's static initialisation.
WindowState& S() {
    static WindowState s;
    return s;
}

bool HasDisplay() {
    // A variable that is set but empty counts as no display.
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void* SdlLoader(const char* name) { return SDL_GL_GetProcAddress(name); }

void UpdateScreenSize() {
    auto& s = S();
    if (!s.window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    // An empty drawable is ignored, and the screen keeps its last size.
    if (w > 0 && h > 0) Screen::SetSizeFromWindow(w, h);
}

void DestroySdlWindow() {
    auto& s = S();
    // The context goes before the window it was made for, and the cleared pointers make a second
    // call do nothing.
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
}

// The window's size on the display it opens on: the asked one, or the largest of its shape
// within the display's usable area less the frame the window system draws around it.
Window::Size DesktopSize(const WindowOptions& o, SDL_Window* window) {
    const Window::Size asked{o.Width, o.Height};
    if (!o.FitDisplay) return asked;
    // Before the window exists its display is unknown, so display 0 is assumed and the frame
    // counts as 0 on each side.
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0) return asked;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window) SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
    return Window::LargestFit(asked, {usable.w - left - right, usable.h - top - bottom});
}

// One try with the current video driver: a window, a 3.3 core context and the device.
bool TrySdl(const WindowOptions& o, bool offscreen) {
    auto& s = S();
    // Override priority lets the hint win over an SDL_VIDEODRIVER set in the environment.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Infof("Window: SDL video does not start{}: {}", offscreen ? " offscreen" : "", SDL_GetError());
        return false;
    }
    s.videoInit = true;
    // SDL reads these attributes when it creates the window and the context, so they are set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!offscreen) flags |= SDL_WINDOW_RESIZABLE;
    const Window::Size first = offscreen ? Window::Size{o.Width, o.Height} : DesktopSize(o, nullptr);
    s.window = SDL_CreateWindow(o.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, first.width,
                                first.height, flags);
    if (s.window && !offscreen && o.FitDisplay) {
        // The frame is known only once the window exists.
        const Window::Size framed = DesktopSize(o, s.window);
        if (!(framed == first)) {
            SDL_SetWindowSize(s.window, framed.width, framed.height);
            SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    if (s.window) s.context = SDL_GL_CreateContext(s.window);
    // The driver in use is asked for rather than taken from the parameter, because SDL_VIDEODRIVER
    // can select offscreen even on a desktop try.
    const char* current = SDL_GetCurrentVideoDriver();
    const bool isOffscreen = current && std::string(current) == "offscreen";
    if (s.context) {
        SDL_GL_MakeCurrent(s.window, s.context);
        // A desktop window's swap brings the frame to the front; the offscreen driver's leaves it.
        s.gl = GLRenderDevice::Create(SdlLoader, [] { Window::SwapBuffers(); }, !isOffscreen);
    }
    // Reached when the window, the context or the device failed. Everything is undone, so that the
    // next try can start SDL with another driver.
    if (!s.gl) {
        Log::Infof("Window: no OpenGL 3.3 core context on SDL's {} driver: {}",
                   SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", SDL_GetError());
        DestroySdlWindow();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        s.videoInit = false;
        return false;
    }
    s.backend = isOffscreen ? WindowBackend::Offscreen : WindowBackend::Desktop;
    // Periodic screenshots of a desktop window are read from a framebuffer of the device's own:
    // what a window shows may be covered or scaled by the desktop.
    s.gl->KeepFrames(s.backend == WindowBackend::Desktop && !o.ScreenshotsDir.empty());
    SDL_GL_SetSwapInterval(o.VSync && s.backend == WindowBackend::Desktop ? 1 : 0);
    return true;
}

bool TrySurfaceless() {
    auto& s = S();
    s.egl = EglContext::Create(3, 3);
    if (!s.egl) return false;
    s.gl = GLRenderDevice::Create(EglContext::GetProcAddress, nullptr);
    if (!s.gl) {
        s.egl.reset();
        return false;
    }
    s.backend = WindowBackend::Surfaceless;
    // The event queue still works without video, for quit requests and scripted events.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) s.eventsInit = true;
    return true;
}

void InstallHook() {
    auto& s = S();
    // The hook outlives Close, so a second Open must not add it again, or the queue would be
    // pumped twice a frame.
    if (s.hooked) return;
    s.hooked = true;
    Loop::AddHook(FrameStage::Messages, [] { Window::PumpEvents(); }, -100, "window.events");
}

// The application runs while its window has the focus and is on the screen: a window that
// loses the focus, is minimised or hidden pauses it as a phone's app going to the background.
void SetActivity(bool focused, bool shown) {
    auto& s = S();
    const bool wasRunning = s.focused && s.shown;
    s.focused = focused;
    s.shown = shown;
    const bool running = focused && shown;
    // Pause is called only when the combined state changes. Minimising may send focus lost and
    // then minimised: the first pauses and the second does nothing. On return, restored alone
    // keeps the pause, as the focus is still missing, and focus gained ends it.
    if (running != wasRunning) Application::Pause(!running);
}
void Focus(bool focused) { SetActivity(focused, S().shown); }
void Show(bool shown) { SetActivity(S().focused, shown); }

}  // namespace

Window::Size Window::LargestFit(Size shape, Size room) {
    if (shape.width <= 0 || shape.height <= 0 || room.width <= 0 || room.height <= 0) return shape;
    // The shape reduced, so every size of it is a candidate (9:16 for 540x960).
    int a = shape.width, b = shape.height;
    // Euclid's algorithm leaves the greatest common divisor in a: 60 for 540 and 960.
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    const Size unit{shape.width / a, shape.height / a};
    // The tighter side decides. For a 9x16 unit in a 1366x728 room, min(151, 45) gives 45 and so
    // 405x720. Zero means that not even one unit fits.
    const int times = std::min(room.width / unit.width, room.height / unit.height);
    if (times <= 0) return shape;
    return {unit.width * times, unit.height * times};
}

bool Window::Open(const WindowOptions& o) {
    auto& s = S();
    if (s.open) Close();
    InstallHook();
    // Gives headless and surfaceless runs their frame size; with an SDL window, UpdateScreenSize
    // replaces it later by the real one.
    Screen::SetSizeFromWindow(o.Width, o.Height);
    s.focused = true;
    s.shown = true;
    bool drawing = false;
    if (!o.Headless) {
        // Respect a driver chosen from outside; with no display, go straight to offscreen.
        const char* forced = std::getenv("SDL_VIDEODRIVER");
        // A forced driver gets the first try even without a display. If that first try is already
        // offscreen, it isn't repeated below.
        bool offscreenFirst = !(forced && *forced) && !HasDisplay();
        drawing = TrySdl(o, offscreenFirst);
        if (!drawing && !offscreenFirst) drawing = TrySdl(o, true);
        if (!drawing) drawing = TrySurfaceless();
        if (!drawing) Log::Warning("Window: no OpenGL context can be made here; running headless");
    }
    s.open = true;
    Application::SetHeadless(!drawing);
    if (drawing) {
        UpdateScreenSize();
        if (s.window) {
            float ddpi = 0;
            if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(s.window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
                Screen::SetDpi(ddpi);
            // The size is read back after the request, since the window system may grant another
            // one.
            Screen::SetResolutionHandler([](int w, int h) {
                if (S().window) SDL_SetWindowSize(S().window, w, h);
                UpdateScreenSize();
            });
        }
        Screen::SetSleepHandler([](int timeout) {
            // The surfaceless backend starts only SDL's events, and the screen saver belongs to
            // its video subsystem.
            if (!S().videoInit) return;
            if (timeout == Screen::NeverSleep) SDL_DisableScreenSaver();
            else SDL_EnableScreenSaver();
        });
        Log::Infof("Window: {} {}x{} ({})", BackendName(s.backend), Screen::Width(), Screen::Height(),
                   s.gl->Description());
    } else {
        s.backend = WindowBackend::None;
    }
    Render::Install(&Device());
    if (!o.ScreenshotsDir.empty()) Screenshots::StartPeriodic(o.ScreenshotsDir, o.ScreenshotInterval);
    return drawing;
}

void Window::Close() {
    auto& s = S();
    if (!s.open) return;
    Screenshots::StopPeriodic();
    // The pass goes on headless; the GL objects go while their context is still current.
    Render::Install(&s.null);
    Screen::SetResolutionHandler(nullptr);
    Screen::SetSleepHandler(nullptr);
    // Another context may have been made current since Open, and GL deletions act on the current
    // one.
    if (s.window && s.context) SDL_GL_MakeCurrent(s.window, s.context);
    s.gl.reset();
    s.egl.reset();
    DestroySdlWindow();
    if (s.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (s.eventsInit) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // Cleared so that PumpEvents, still hooked, returns at once while closed.
    s.videoInit = s.eventsInit = false;
    s.backend = WindowBackend::None;
    s.open = false;
}

bool Window::IsOpen() { return S().open; }
WindowBackend Window::Backend() { return S().backend; }

const char* Window::BackendName(WindowBackend b) {
    switch (b) {
        case WindowBackend::Desktop: return "desktop window";
        case WindowBackend::Offscreen: return "SDL offscreen";
        case WindowBackend::Surfaceless: return "EGL surfaceless";
        case WindowBackend::None: break;
    }
    return "headless";
}

RenderDevice& Window::Device() {
    auto& s = S();
    if (s.gl) return *s.gl;
    return s.null;
}

void Window::SwapBuffers() {
    if (S().window) SDL_GL_SwapWindow(S().window);
}

SDL_Window* Window::Handle() { return S().window; }

int Window::AddEventListener(EventListener listener) {
    auto& s = S();
    // Ids start at 1 and are not reused, so an old id can't remove a newer listener.
    int id = s.nextListener++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Window::RemoveEventListener(int id) {
    auto& l = S().listeners;
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->first == id) {
            // Erasing invalidates the iterator, so the loop must end here; an unknown id falls
            // through without effect.
            l.erase(it);
            return;
        }
}

void Window::PumpEvents() {
    auto& s = S();
    if (!s.videoInit && !s.eventsInit) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: Application::Quit(); break;
            case SDL_APP_WILLENTERBACKGROUND: Focus(false); break;
            case SDL_APP_DIDENTERFOREGROUND: Focus(true); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Focus(false);
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Focus(true);
                else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    Show(false);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                         e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
                    Show(true);
                else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                break;
            default: break;
        }
        // A copy: a listener may add or remove listeners.
        auto listeners = s.listeners;
        // One removed while an event is handed out still gets that event, and one added first
        // hears the next.
        for (auto& [id, l] : listeners)
            if (l) l(e);
    }
}

}  // namespace engine
