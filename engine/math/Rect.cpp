/*
 * Handles rectangles of negative size by testing reordered copies, leaving the originals
 * unchanged.
 */
#include "engine/math/Rect.h"

namespace engine {

namespace {

// With x = 5 and width = -3 the result has x = 2 and width = 3.
Rect Ordered(Rect r) {
    if (r.width < 0.0f) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0.0f) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

}  // namespace

bool Rect::Contains(const Vector2& p, bool allowInverse) const {
    return allowInverse ? Ordered(*this).Contains(p) : Contains(p);
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    return allowInverse ? Ordered(*this).Overlaps(Ordered(other)) : Overlaps(other);
}

}  // namespace engine
