/*
 * Defines functions with SDL's own names that forward to the real library, which is opened at run
 * time instead of being linked. One table of functions is expanded three times: into a struct of
 * pointers, into the code that fills it, and into the forwarding functions. A Load function opens
 * the library on first use through Open, while a Quiet one only looks at what is already there
 * through Opened. Both read the same published pointer table and answer with the row's fallback
 * while there is none. An SDL function newly called elsewhere needs a row here too.
 */
#include "engine/sdl/SdlLibrary.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include "engine/log/Log.h"

// Every SDL function the engine, its interface overlay and its tests call, with what a call
// answers when SDL cannot be loaded (a failure, nothing, or none). Calls marked Quiet never
// load SDL: before it is loaded nothing of it can be running.
#define PF_SDL_FUNCTIONS(Load, Quiet)                                                                           \
    Load(int, SDL_CaptureMouse, (SDL_bool enabled), (enabled), -1)                                              \
    Load(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), (void)0)                                   \
    Load(SDL_Cursor*, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id), nullptr)                             \
    Load(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),          \
         (title, x, y, w, h, flags), nullptr)                                                                   \
    Load(void, SDL_DestroyWindow, (SDL_Window * window), (window), (void)0)                                     \
    Load(void, SDL_DisableScreenSaver, (void), (), (void)0)                                                     \
    Load(void, SDL_EnableScreenSaver, (void), (), (void)0)                                                      \
    Load(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor), (void)0)                                        \
    Load(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)                         \
    Load(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), (void)0)                               \
    Quiet(SDL_GLContext, SDL_GL_GetCurrentContext, (void), (), nullptr)                                         \
    Load(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h), (void)0)          \
    Load(void*, SDL_GL_GetProcAddress, (const char* proc), (proc), nullptr)                                     \
    Load(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)          \
    Load(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)                             \
    Load(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)                                           \
    Load(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), (void)0)                                     \
    Load(Sint16, SDL_GameControllerGetAxis, (SDL_GameController * gamecontroller, SDL_GameControllerAxis axis), \
         (gamecontroller, axis), 0)                                                                             \
    Load(Uint8, SDL_GameControllerGetButton,                                                                    \
         (SDL_GameController * gamecontroller, SDL_GameControllerButton button), (gamecontroller, button), 0)   \
    Load(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index), nullptr)          \
    Load(char*, SDL_GetClipboardText, (void), (), nullptr)                                                      \
    Load(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)                                           \
    Load(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)                                           \
    Load(int, SDL_GetDisplayDPI, (int displayIndex, float* ddpi, float* hdpi, float* vdpi),                     \
         (displayIndex, ddpi, hdpi, vdpi), -1)                                                                  \
    Load(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect), (displayIndex, rect), -1)         \
    Quiet(const char*, SDL_GetError, (void), (), "SDL2 is not loaded")                                          \
    Load(Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y), 0)                                          \
    Load(SDL_Window*, SDL_GetKeyboardFocus, (void), (), nullptr)                                                \
    Load(SDL_Keymod, SDL_GetModState, (void), (), KMOD_NONE)                                                    \
    Load(SDL_Window*, SDL_GetMouseFocus, (void), (), nullptr)                                                   \
    Load(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y), 0)                                                \
    Load(int, SDL_GetNumTouchDevices, (void), (), 0)                                                            \
    Load(Uint64, SDL_GetPerformanceCounter, (void), (), 0)                                                      \
    Load(Uint64, SDL_GetPerformanceFrequency, (void), (), 1)                                                    \
    Load(int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window), -1)                                   \
    Load(int, SDL_GetWindowBordersSize, (SDL_Window * window, int* top, int* left, int* bottom, int* right),    \
         (window, top, left, bottom, right), -1)                                                                \
    Load(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)                                        \
    Load(SDL_Window*, SDL_GetWindowFromID, (Uint32 id), (id), nullptr)                                          \
    Load(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)                                           \
    Load(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y), (void)0)           \
    Load(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), (void)0)               \
    Load(void, SDL_GetWindowSizeInPixels, (SDL_Window * window, int* w, int* h), (window, w, h), (void)0)       \
    Load(SDL_bool, SDL_HasClipboardText, (void), (), SDL_FALSE)                                                 \
    Load(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)                                                   \
    Load(SDL_bool, SDL_IsScreenSaverEnabled, (void), (), SDL_FALSE)                                             \
    Load(SDL_AudioDeviceID, SDL_OpenAudioDevice,                                                                \
         (const char* device, int iscapture, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,             \
          int allowed_changes),                                                                                 \
         (device, iscapture, desired, obtained, allowed_changes), 0)                                            \
    Load(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on), (void)0)           \
    Load(int, SDL_PollEvent, (SDL_Event * event), (event), 0)                                                   \
    Load(int, SDL_PushEvent, (SDL_Event * event), (event), -1)                                                  \
    Quiet(void, SDL_QuitSubSystem, (Uint32 flags), (flags), (void)0)                                            \
    Load(int, SDL_SetClipboardText, (const char* text), (text), -1)                                             \
    Load(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor), (void)0)                                         \
    Load(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)                \
    Load(SDL_bool, SDL_SetHintWithPriority, (const char* name, const char* value, SDL_HintPriority priority),  \
         (name, value, priority), SDL_FALSE)                                                                    \
    Load(void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y), (void)0)             \
    Load(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h), (void)0)                 \
    Load(int, SDL_ShowCursor, (int toggle), (toggle), 0)                                                        \
    Load(void, SDL_StartTextInput, (void), (), (void)0)                                                         \
    Load(void, SDL_StopTextInput, (void), (), (void)0)                                                          \
    Load(void, SDL_WarpMouseInWindow, (SDL_Window * window, int x, int y), (window, x, y), (void)0)             \
    Quiet(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)                                                      \
    Quiet(void, SDL_free, (void* mem), (mem), (void)0)                                                          \
    Load(void*, SDL_memset, (void* dst, int c, size_t len), (dst, c, len), dst)

namespace engine {

namespace {

#ifdef __ANDROID__
// Android packages carry native libraries under plain lib*.so names, without a version suffix.
constexpr const char* kLibrary = "libSDL2.so";
#else
// The versioned name is the one runtime packages install; the bare .so link usually comes only
// with development packages.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";
#endif

// One pointer for each table row. A table that has been published has no null pointer in it, so
// the forwarding functions test the table and not the single entry.
struct Api {
// The type comes from the declaration in SDL.h, so a pointer cannot drift from the header. The
// leading :: names the global function, not the member of the same name being declared.
#define PF_SDL_MEMBER(ret, name, params, args, fallback) decltype(&::name) name = nullptr;
    PF_SDL_FUNCTIONS(PF_SDL_MEMBER, PF_SDL_MEMBER)
#undef PF_SDL_MEMBER
};

// Stays null until a complete table is stored, and for good if loading fails. It is atomic because
// Opened reads it without passing through the once flag, possibly while another thread is still
// loading.
std::atomic<const Api*> g_api{nullptr};

// The first caller loads the library and callers on other threads wait for it. A failed attempt
// also uses up the flag, so it is neither repeated nor logged again, and later calls get null at
// once.
const Api* Open() {
    static std::once_flag once;
    // Nothing run in here may call a Load function, which would come back to this same flag and
    // wait on itself. RTLD_NOW makes unresolved symbols fail here rather than in the middle of a
    // later call, and RTLD_LOCAL keeps the library's names out of the lookups of other libraries.
    std::call_once(once, [] {
        // The library's fixed name: nothing from outside picks what is loaded.
        void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Errorf("SDL2 could not be loaded ({}): no window, sound or input", dlerror());
            return;
        }
        auto* api = new Api();  // kept for the life of the program, as the library is
        // A missing function does not end the pass, so one run logs the name of each one that is
        // absent. A single gap still discards the whole table, and every call then gets its
        // fallback.
        bool complete = true;
// The lookup goes through the library's handle because this program defines functions with the
// same names. For SDL_free it asks dlsym for "SDL_free" and casts the result to the type of that
// member.
#define PF_SDL_RESOLVE(ret, name, params, args, fallback)                       \
    api->name = reinterpret_cast<decltype(api->name)>(dlsym(lib, #name));   \
    if (!api->name) {                                                         \
        Log::Errorf("SDL2 has no {}", #name);                                 \
        complete = false;                                                     \
    }
        // Quiet rows are resolved as well; they differ only in whether a call may start the
        // loading.
        PF_SDL_FUNCTIONS(PF_SDL_RESOLVE, PF_SDL_RESOLVE)
#undef PF_SDL_RESOLVE
        if (complete) g_api.store(api);
        else delete api;
    });
    return g_api.load();
}

// Null both before the first attempt and while one is still running.
const Api* Opened() { return g_api.load(); }

}  // namespace

bool SdlLibrary::Load() { return Open() != nullptr; }
// Does not tell a library that was never tried from one that failed to load; Load makes the
// attempt and reports its result.
bool SdlLibrary::IsLoaded() { return Opened() != nullptr; }

}  // namespace engine

extern "C" {
// The params and args of a row bring their own parentheses: SDL_PollEvent returns
// api->SDL_PollEvent (event), or 0 without a table. A void function needs (void)0 as its fallback,
// since both sides of the conditional must then be void. The fallback is evaluated inside the
// function and may name a parameter, as SDL_memset does to return dst, with nothing filled.
#define PF_SDL_LOADING(ret, name, params, args, fallback) \
    ret name params {                                     \
        const engine::Api* api = engine::Open();          \
        return api ? api->name args : fallback;           \
    }
// Suits calls that have nothing to act on before loading: SDL_WasInit answers 0 and SDL_free does
// nothing, without opening the library just for that.
#define PF_SDL_QUIET(ret, name, params, args, fallback) \
    ret name params {                                   \
        const engine::Api* api = engine::Opened();      \
        return api ? api->name args : fallback;         \
    }
// The only expansion that gives the two kinds of row different macros, so the choice of Load or
// Quiet in the table takes effect here.
PF_SDL_FUNCTIONS(PF_SDL_LOADING, PF_SDL_QUIET)
#undef PF_SDL_LOADING
#undef PF_SDL_QUIET
}
