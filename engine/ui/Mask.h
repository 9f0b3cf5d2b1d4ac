#pragma once
// Clipping for scrolling lists: whatever lies below a mask draws and catches the pointer only
// inside the mask's rectangle. Mask also shows (or hides) the graphic on its own object;
// RectMask2D needs no graphic. Clipping is by the rectangle's bounds on the screen.
#include "engine/math/Rect.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Mask : public UiBehaviour {
public:
    bool ShowMaskGraphic = true;

    UiRole Role() const override { return UiRole::Mask; }
    // Whether the mask's own graphic draws.
    virtual bool ShowsGraphic() const { return ShowMaskGraphic; }
    // The screen rectangle it clips to.
    engine::Rect ScreenRect() const;
};

class RectMask2D : public Mask {
public:
    bool ShowsGraphic() const override { return true; }
};

}  // namespace engine
