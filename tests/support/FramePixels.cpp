/*
 * Copies the window's last frame into a buffer of four bytes a pixel, top row first, and looks
 * single pixels up in it.
 */
#include "tests/support/FramePixels.h"

#include <gtest/gtest.h>

#include "engine/window/Window.h"

namespace pf::test {

bool FramePixels::Read() {
    if (engine::Window::Device().ReadPixels(_rgba, _width, _height)) return true;
    _rgba.clear();
    _width = _height = 0;
    return false;
}

engine::Color32 FramePixels::AtTop(int x, int yFromTop) const {
    if (x < 0 || yFromTop < 0 || x >= _width || yFromTop >= _height) {
        ADD_FAILURE() << "pixel (" << x << ", " << yFromTop << " from the top) is outside the " << _width << " x "
                      << _height << " frame";
        return {};
    }
    // In a frame 100 wide, pixel (2, 1) starts at byte (1 * 100 + 2) * 4 = 408.
    const std::uint8_t* p = &_rgba[(static_cast<size_t>(yFromTop) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace pf::test
