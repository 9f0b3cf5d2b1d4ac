#pragma once
// An interface rectangle measured for a native ad: its size and position in the root
// canvas's units (x from the canvas's left edge, y from its top edge), the canvas's size,
// and the screen's size in pixels at the time of measuring. All zero without a canvas.
namespace Vorn {

struct NativeAdRect {
    float width = 0;
    float height = 0;
    float x = 0;
    float y = 0;
    float winWidth = 0;
    float winHeight = 0;
    int screenWidth = 0;
    int screenHeight = 0;
};

}  // namespace Vorn
