/*
 * Reads colours from HTML text and writes them back as hex. Parsing takes either a name, looked up
 * in a table, or '#' and hex digits; both routes build bytes and convert them to floats at the
 * end. Writing goes through Color32, so channels above 1 come out as FF. The written text has no
 * '#', so a caller must add one before parsing it again.
 */
#include "engine/math/ColorUtility.h"

#include <cstdint>
#include <fmt/format.h>

#include "engine/math/Color32.h"
#include "engine/text/Ascii.h"

namespace engine {

namespace {

// rgba holds red in the top byte and alpha in the lowest, the order FromRgba unpacks.
struct NamedColor {
    const char* name;
    std::uint32_t rgba;
};

// The HTML colour names the interface text uses.
constexpr NamedColor kNamed[] = {
    {"red", 0xff0000ff},      {"cyan", 0x00ffffff},   {"blue", 0x0000ffff},    {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff},  {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff},  {"white", 0xffffffff},  {"silver", 0xc0c0c0ff},  {"grey", 0x808080ff},
    {"gray", 0x808080ff},     {"black", 0x000000ff},  {"orange", 0xffa500ff},  {"brown", 0xa52a2aff},
    {"maroon", 0x800000ff},   {"green", 0x008000ff},  {"olive", 0x808000ff},   {"navy", 0x000080ff},
    {"teal", 0x008080ff},     {"aqua", 0x00ffffff},   {"magenta", 0xff00ffff},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color FromRgba(std::uint32_t v) {
    // Each narrowing cast keeps the low eight bits, so no masking is needed after the shift.
    return Color32(static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                   static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v))
        .ToColor();
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
    if (text.empty()) return false;
    if (text[0] != '#') {
        for (const NamedColor& n : kNamed) {
            if (EqualsIgnoreCaseAscii(text, n.name)) {
                color = FromRgba(n.rgba);
                return true;
            }
        }
        return false;
    }
    std::string_view hex = text.substr(1);
    size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int digits[8];
    for (size_t i = 0; i < n; ++i) {
        digits[i] = HexDigit(hex[i]);
        // Digits are all checked before color is written, which keeps the caller's value intact on
        // failure.
        if (digits[i] < 0) return false;
    }
    // Three and six digits carry no alpha, so the 255 stays; four and eight overwrite it.
    std::uint8_t ch[4] = {0, 0, 0, 255};
    if (n <= 4) {
        // Short form: each digit doubled ("F" is "FF").
        for (size_t i = 0; i < n; ++i) ch[i] = static_cast<std::uint8_t>(digits[i] * 17);
    } else {
        // Each pair is a high and a low digit: "80" gives 8 * 16 + 0 = 128.
        for (size_t i = 0; i < n / 2; ++i) ch[i] = static_cast<std::uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
    }
    color = Color32(ch[0], ch[1], ch[2], ch[3]).ToColor();
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
    Color32 c(color);
    return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
    Color32 c(color);
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", c.r, c.g, c.b, c.a);
}

}  // namespace engine
