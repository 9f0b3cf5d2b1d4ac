/*
 * Opens the engine's window at the asked size without vsync, and closes it again if opening fails.
 */
#include "tests/support/OffscreenWindow.h"

#include "engine/window/Window.h"

namespace pf::test {

bool OpenOffscreenWindow(int width, int height) {
    engine::WindowOptions o;
    o.Width = width;
    o.Height = height;
    o.VSync = false;
    if (engine::Window::Open(o)) return true;
    engine::Window::Close();
    return false;
}

}  // namespace pf::test
