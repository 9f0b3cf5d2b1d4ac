/*
 * Gives indexed access to the channels, clamped blending, and conversion to and from HSV. Both HSV
 * functions split the hue circle into the same six sectors, so one undoes the other. Alpha takes
 * no part in them.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

float& Color::operator[](int i) {
    switch (i) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: Log::Warningf("Color index {} out of range", i); return r;
    }
}

// The cast only lets both versions share one switch; the channel is returned by value.
float Color::operator[](int i) const { return const_cast<Color&>(*this)[i]; }

Color Color::Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    float max = std::max({rgb.r, rgb.g, rgb.b});
    float min = std::min({rgb.r, rgb.g, rgb.b});
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    // Greys have no hue, and returning here avoids dividing by a zero delta.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    if (max == rgb.r)
        h = (rgb.g - rgb.b) / delta;
    else if (max == rgb.g)
        h = 2.0f + (rgb.b - rgb.r) / delta;
    else
        h = 4.0f + (rgb.r - rgb.g) / delta;
    h /= 6.0f;
    // Reds leaning to blue come out negative: magenta (1, 0, 1) gives -1, then -1/6, and ends at
    // 5/6.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    h = h - std::floor(h);
    float sector = h * 6.0f;
    // A tiny negative hue can round to exactly 1 after the wrap, making sector 6. The cap keeps it
    // in the last sector with f at 1, the same colour as hue 0.
    int i = std::min(static_cast<int>(sector), 5);
    float f = sector - static_cast<float>(i);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

}  // namespace engine
