#include "engine/ui/Clipboard.h"

#include <SDL.h>

namespace engine {

namespace {
std::string& Kept() {
    static std::string text;
    return text;
}
bool HasVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

std::string Clipboard::GetText() {
    // Drivers without a clipboard (offscreen) answer empty: fall back to our own copy.
    if (HasVideo() && SDL_HasClipboardText()) {
        char* t = SDL_GetClipboardText();
        std::string out = t ? t : "";
        SDL_free(t);
        if (!out.empty()) return out;
    }
    return Kept();
}

void Clipboard::SetText(const std::string& text) {
    Kept() = text;
    if (HasVideo()) SDL_SetClipboardText(text.c_str());
}

void Clipboard::StartTextInput() {
    if (HasVideo()) SDL_StartTextInput();
}

void Clipboard::StopTextInput() {
    if (HasVideo()) SDL_StopTextInput();
}

}  // namespace engine
