#pragma once
// An RGBA colour of bytes, for textures and vertex colours.
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, times 255, rounded to nearest (half to even).
    explicit Color32(const Color& c);
    // Each channel / 255.
    explicit constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    constexpr Color ToColor() const { return static_cast<Color>(*this); }

    // t clamped to 0..1; channels rounded down as they are blended.
    static Color32 Lerp(const Color32& a, const Color32& b, float t);

    constexpr bool operator==(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color32& o) const { return !(*this == o); }
};

}  // namespace engine
