/*
 * Gives a mask's clip box from the least and greatest x and y of its world corners: a 10-unit
 * square turned 45 degrees clips about 14.1 wide.
 */
#include "engine/ui/Mask.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

engine::Rect Mask::ScreenRect() const {
    Vector3 c[4];
    rectTransform()->GetWorldCorners(c);
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return engine::Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace engine
