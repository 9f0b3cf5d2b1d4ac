/*
 * Builds an OpenGL core context on Mesa's surfaceless EGL platform and owns the display and
 * context until destruction. Create works through a chain of steps in which a failure undoes what
 * earlier steps made and yields null, so an object exists only with both handles set and its
 * context current on the calling thread. The destructor takes the same steps back in reverse.
 */
#include "engine/window/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "engine/log/Log.h"

namespace engine {

std::unique_ptr<EglContext> EglContext::Create(int major, int minor) {
    // Asked without a display, EGL lists the client's own extensions; null means it can't, which
    // counts as no support.
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!clientExt || !std::strstr(clientExt, "EGL_MESA_platform_surfaceless")) {
        Log::Info("EGL: no surfaceless platform");
        return nullptr;
    }
    auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getDisplay) return nullptr;
    EGLDisplay display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint maj = 0, min = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &maj, &min)) {
        Log::Info("EGL: the surfaceless display does not start");
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(display);
        return nullptr;
    }
    // No surface: the device draws into its own framebuffer.
    const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                              major,
                              EGL_CONTEXT_MINOR_VERSION,
                              minor,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    EGLContext ctx = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attribs);
    if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        // eglGetError is read before the cleanup calls, since each EGL call replaces the stored
        // error.
        Log::Infof("EGL: no {}.{} core context (0x{:x})", major, minor, eglGetError());
        if (ctx != EGL_NO_CONTEXT) eglDestroyContext(display, ctx);
        eglTerminate(display);
        return nullptr;
    }
    std::unique_ptr<EglContext> out(new EglContext());
    out->_display = display;
    out->_context = ctx;
    return out;
}

EglContext::~EglContext() {
    if (!_display) return;
    // A context that is still current is only marked for deletion, so it is released first.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (_context) eglDestroyContext(_display, _context);
    eglTerminate(_display);
}

void* EglContext::GetProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace engine
