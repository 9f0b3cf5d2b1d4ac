#pragma once
// Colours as HTML text: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits in either case)
// or a colour name such as "red", "orange" or "teal".
#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

class ColorUtility {
public:
    // On failure returns false and leaves color as it was. Alpha defaults to opaque.
    static bool TryParseHtmlString(std::string_view text, Color& color);
    // Six upper-case hex digits, no '#': each channel clamped, times 255, rounded to nearest.
    static std::string ToHtmlStringRGB(const Color& color);
    // Eight upper-case hex digits, no '#'.
    static std::string ToHtmlStringRGBA(const Color& color);
};

}  // namespace engine
