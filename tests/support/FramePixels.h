#pragma once
// The window's last finished frame, read back for pixel tests. Pixels are addressed from the
// bottom left, as screen points count, or from the top left, as the picture is seen.
#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"

namespace pf::test {

class FramePixels {
public:
    // Reads the frame from the window's device; false, leaving no pixels, when it keeps none.
    bool Read();
    bool Empty() const { return _rgba.empty(); }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // x across and y up from the bottom left.
    engine::Color32 At(int x, int y) const { return AtTop(x, _height - 1 - y); }
    // x across and y down from the top left. A point outside the frame fails the test.
    engine::Color32 AtTop(int x, int yFromTop) const;

private:
    std::vector<std::uint8_t> _rgba;
    int _width = 0;
    int _height = 0;
};

}  // namespace pf::test
