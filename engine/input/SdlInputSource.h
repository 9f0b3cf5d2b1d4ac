#pragma once
// Input from SDL's events: the window (or the app's event pump) hands each event to
// HandleEvent; the frame's poll collects them. Positions become pixels from the bottom-left
// corner. Touch and mouse events that SDL makes up from each other are dropped, since Input
// itself plays the mouse as touch 0 and the first finger as the mouse.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/InputSource.h"

union SDL_Event;

namespace engine {

class SdlInputSource : public InputSource {
public:
    // The game's input: a source fed by the window's events, made Input's source, and the
    // poll hooked into the frame. Once; later calls return the same source.
    static std::shared_ptr<SdlInputSource> InstallForWindow();

    void HandleEvent(const SDL_Event& event);
    void Collect(std::vector<InputEvent>& out) override;
    bool TouchSupported() const override;

    // The drawable size used when an event's window cannot be asked (before the first resize
    // event, or without a window in tests): window size and pixel size.
    void SetScreenSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    void SetScreenSize(int width, int height) { SetScreenSize(width, height, width, height); }

    static KeyCode KeyFromSdl(std::int32_t sdlKey);

private:
    struct Size {
        int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
    };
    Size SizeOf(std::uint32_t windowId) const;
    Vector2 FromWindow(std::uint32_t windowId, int x, int y) const;
    Vector2 FromNormalized(std::uint32_t windowId, float x, float y) const;

    std::vector<InputEvent> _pending;
    Size _fallback;
    std::vector<KeyCode> _heldKeys;
    bool _heldButtons[3] = {false, false, false};
    Vector2 _lastMouse;
};

}  // namespace engine
