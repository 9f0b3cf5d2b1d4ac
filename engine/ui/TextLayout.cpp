/*
 * Turns a UTF-8 string into positioned glyph quads. Build has Decode take out the tags and give
 * each character its colour and size, then measures advances, marks where a line may break, splits
 * the characters into lines, drops those that do not fit and places the glyphs of the rest. The
 * arrays advance and breakBefore run parallel to the character list, and lines are index ranges
 * into it. StripTags uses the same Decode and writes the characters back as UTF-8.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/math/ColorUtility.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {

struct Ch {
    char32_t cp;
    Color32 col;
    float size;
    int index;
    bool tagged;
};

// Reads one character at s[i] and moves i past it; i must be inside s. Bytes C3 A9 give (3 << 6) |
// 0x29 = 0xE9. A malformed sequence gives U+FFFD and still moves i on by at least one, which
// Decode's loop needs to end.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra = (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            // Skips only the bytes that fitted, so the one that broke the sequence is read as the
            // start of the next character.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

// Beside ideographs the ranges hold kana, Hangul and full-width forms, so Build may break lines
// between those too.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
// Marks a line may not start with, and ones it may not end with.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view marks = U"，。、！？；：）」』】》〉…—,.!?;:)]}%";
    return marks.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view marks = U"（「『【《〈([{";
    return marks.find(c) != std::u32string_view::npos;
}
bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// One tag at s[i] == '<'. Answers its length, or 0 when it is not a tag we know.
size_t ParseTag(std::string_view s, size_t i, std::vector<Color32>& colours, std::vector<float>& sizes,
                const Color& base) {
    size_t close = s.find('>', i);
    if (close == std::string_view::npos) return 0;
    std::string_view tag = s.substr(i + 1, close - i - 1);
    auto value = [&](std::string_view name) -> std::optional<std::string_view> {
        if (tag.size() <= name.size() + 1 || tag.substr(0, name.size()) != name || tag[name.size()] != '=') return {};
        std::string_view v = tag.substr(name.size() + 1);
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
        return v;
    };
    size_t len = close - i + 1;
    if (auto v = value("color")) {
        Color c;
        if (!ColorUtility::TryParseHtmlString(*v, c)) return 0;
        c.a *= base.a;
        colours.push_back(Color32(c));
        return len;
    }
    if (auto v = value("size")) {
        float n = 0;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        // The whole value must be a number above zero: 20px, 0 and NaN are refused, and the tag is
        // then shown as text.
        if (ec != std::errc() || p != v->data() + v->size() || !(n > 0)) return 0;
        sizes.push_back(n);
        return len;
    }
    if (tag == "/color") {
        // The bottom entry is the base colour and must stay, as Decode calls back() for each
        // character; a stray closing tag is therefore shown as written.
        if (colours.size() <= 1) return 0;
        colours.pop_back();
        return len;
    }
    if (tag == "/size") {
        if (sizes.size() <= 1) return 0;
        sizes.pop_back();
        return len;
    }
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") return len;
    return 0;
}

std::vector<Ch> Decode(std::string_view text, const TextSettings& st) {
    std::vector<Ch> out;
    out.reserve(text.size());
    std::vector<Color32> colours{Color32(st.Color)};
    std::vector<float> sizes{st.FontSize};
    int index = 0;
    for (size_t i = 0; i < text.size();) {
        if (st.RichText && text[i] == '<')
            if (size_t n = ParseTag(text, i, colours, sizes, st.Color)) {
                i += n;
                continue;
            }
        char32_t cp = DecodeUtf8(text, i);
        // Dropped before it gets an index, so \r\n counts as one line break.
        if (cp == U'\r') continue;
        out.push_back({cp, colours.back(), sizes.back(), index++, colours.size() > 1});
    }
    return out;
}

struct Line {
    size_t begin, end;  // characters [begin, end)
    float width = 0;    // up to the last visible character
    float size = 0;     // largest font size on it
};

}  // namespace

std::string TextLayout::StripTags(std::string_view text) {
    TextSettings st;
    std::string out;
    for (const Ch& c : Decode(text, st)) {
        char32_t cp = c.cp;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

TextLayout TextLayout::Build(std::string_view text, const TextSettings& st, const engine::Rect& rect, Font& font) {
    TextLayout out;
    std::vector<Ch> chars = Decode(text, st);
    out.CharacterCount = static_cast<int>(chars.size());
    const size_t n = chars.size();

    std::vector<float> advance(n, 0.0f);
    std::vector<bool> breakBefore(n, false);
    for (size_t i = 0; i < n; ++i) {
        char32_t c = chars[i].cp;
        if (c == U'\n') continue;
        char32_t shown = c == U'\t' ? U' ' : c;
        advance[i] = font.Advance(shown, chars[i].size);
        if (c == U'\t') advance[i] *= 4.0f;
        // Kerning goes into the advance of the left character, which shifts the right one; pairs
        // of different sizes get none.
        if (i > 0 && chars[i - 1].cp != U'\n' && chars[i - 1].size == chars[i].size)
            advance[i - 1] += font.Kerning(chars[i - 1].cp, shown, chars[i].size);
        if (i == 0) continue;
        char32_t p = chars[i - 1].cp;
        // A break may come after a run of spaces or on either side of a CJK character, but not
        // before a space. In "ab cd" only index 3 is marked. The punctuation rules below override
        // both cases.
        bool can = (IsBreakingSpace(p) && !IsBreakingSpace(c)) || ((IsCjk(c) || IsCjk(p)) && !IsBreakingSpace(c));
        if (NoBreakBefore(c) || NoBreakAfter(p)) can = false;
        breakBefore[i] = can;
    }

    const bool wrap = st.HorizontalOverflow == HorizontalWrapMode::Wrap;
    // The slack keeps a rounding error from wrapping text whose rectangle was sized to its own
    // preferred width.
    const float limit = rect.width + 1e-3f;
    std::vector<Line> lines;
    size_t start = 0;
    // Each pass makes one line, so empty text still has one, and a final \n gives an empty line
    // after it.
    for (bool more = true; more;) {
        more = false;
        bool wrapped = false;
        float x = 0.0f;
        size_t i = start, next = n;
        for (; i < n; ++i) {
            char32_t c = chars[i].cp;
            if (c == U'\n') {
                next = i + 1;
                more = true;
                break;
            }
            // Requiring i > start gives each wrapped line at least one character, so the loop
            // advances however narrow the rectangle is. With every advance 10 and a width of 40,
            // "aaa bbb" overflows at index 4, where a break is allowed; the first line is "aaa "
            // and its width 30.
            if (wrap && i > start && !IsBreakingSpace(c) && x + advance[i] > limit) {
                size_t b = i;
                while (b > start && !breakBefore[b]) --b;
                if (b == start) b = i;  // one long word: break inside it
                i = b;
                next = b;
                more = wrapped = true;
                break;
            }
            x += advance[i];
        }
        Line line{start, i};
        // Trailing spaces hang past the width; they do not count for alignment.
        size_t last = line.end;
        while (last > line.begin && IsBreakingSpace(chars[last - 1].cp)) --last;
        float w = 0.0f, size = 0.0f;
        for (size_t k = line.begin; k < line.end; ++k) {
            if (k < last) w += advance[k];
            size = std::max(size, chars[k].size);
        }
        line.width = w;
        // An empty line takes the size of the line break that ends it, or of the last character at
        // the end of the text, so it keeps a height.
        if (size <= 0.0f) size = i < n ? chars[i].size : (n > 0 ? chars[n - 1].size : st.FontSize);
        line.size = size;
        lines.push_back(line);
        // A wrapped line's following spaces do not start the next one.
        if (wrapped) {
            while (next < n && IsBreakingSpace(chars[next].cp)) ++next;
            if (next >= n) more = false;
        }
        start = next;
    }

    // Vertical overflow: lines that do not fit go (the first always stays).
    float total = 0.0f;
    size_t kept = 0;
    for (const Line& l : lines) {
        float h = font.LineHeight(l.size) * st.LineSpacing;
        if (kept > 0 && st.VerticalOverflow == VerticalWrapMode::Truncate && total + h > rect.height + 1e-3f) break;
        total += h;
        out.Width = std::max(out.Width, l.width);
        ++kept;
    }
    lines.resize(kept);
    out.LineCount = static_cast<int>(kept);
    out.Height = total;

    // The anchors are numbered row by row, three to a row, so the remainder gives the column and
    // the quotient the row: MiddleRight is 5, giving hf 1 and vf 0.5.
    int a = static_cast<int>(st.Alignment);
    float hf = (a % 3) * 0.5f, vf = (a / 3) * 0.5f;
    // When the lines are taller than the rectangle the difference is negative, so centred or lower
    // text starts above the top edge.
    float top = rect.YMax() - (rect.height - total) * vf;
    float scale = st.PixelScale > 0.0f ? st.PixelScale : 1.0f;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        float baseline = top - font.Ascent(l.size) * st.LineSpacing;
        float pen = rect.x + (rect.width - l.width) * hf;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Ch& c = chars[k];
            if (!IsBreakingSpace(c.cp) && c.cp != 0xA0) {
                // Glyphs are rasterised at whole pixel sizes and scaled back by kpx: size 14 at
                // scale 1.25 is 17.5, so px is 18 and kpx 14 / 18.
                int px = std::max(1, static_cast<int>(std::lround(c.size * scale)));
                const Glyph& g = font.GetGlyph(c.cp, px);
                if (!g.Empty()) {
                    float kpx = c.size / static_cast<float>(px);
                    LaidGlyph lg;
                    lg.Codepoint = c.cp;
                    lg.CharIndex = c.index;
                    lg.Line = static_cast<int>(li);
                    lg.X0 = pen + g.Left * kpx;
                    lg.X1 = pen + g.Right * kpx;
                    lg.Y0 = baseline + g.Bottom * kpx;
                    lg.Y1 = baseline + g.Top * kpx;
                    lg.AtlasX = g.AtlasX;
                    lg.AtlasY = g.AtlasY;
                    lg.Width = g.Width;
                    lg.Height = g.Height;
                    lg.Col = c.col;
                    lg.TagColour = c.tagged;
                    out.Glyphs.push_back(lg);
                }
            }
            // Runs for spaces and empty glyphs too, which move the pen though they add no quad.
            pen += advance[k];
        }
        top -= font.LineHeight(l.size) * st.LineSpacing;
    }
    out.AtlasGeneration = font.Atlas().Generation();
    return out;
}

}  // namespace engine
