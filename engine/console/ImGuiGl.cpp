/*
 * Looks up the listed OpenGL entry points into a local table and copies it to the shared ImGuiGl
 * only when all were found, so a failed load leaves the shared table as it was.
 */
#include "engine/console/ImGuiGl.h"

#include "engine/log/Log.h"

namespace engine {

ImGuiGlFunctions ImGuiGl;

bool LoadImGuiGl(void* (*getProcAddress)(const char* name)) {
    ImGuiGlFunctions loaded;
    bool complete = getProcAddress != nullptr;
// Expands to one lookup per entry; after the first miss the rest are skipped, so one name is
// logged.
#define PF_IMGUI_GL_LOAD(type, name)                                                          \
    if (complete) {                                                                           \
        loaded.name = reinterpret_cast<type>(getProcAddress("gl" #name));                     \
        if (!loaded.name) {                                                                   \
            Log::Warningf("The console overlay's OpenGL back end lacks gl{}", #name);         \
            complete = false;                                                                 \
        }                                                                                     \
    }
    PF_IMGUI_GL_FUNCTIONS(PF_IMGUI_GL_LOAD)
#undef PF_IMGUI_GL_LOAD
    if (complete) ImGuiGl = loaded;
    return complete;
}

}  // namespace engine
