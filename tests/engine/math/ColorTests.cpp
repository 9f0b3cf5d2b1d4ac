/*
 * Checks colour conversions between floats, HSV, HTML text and bytes, mostly from tables of known
 * pairs run in both directions where possible. Float results are compared with a tolerance, while
 * bytes and printed text must match exactly, which pins down clamping and rounding.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/ColorUtility.h"

using engine::Color;
using engine::Color32;
using engine::ColorUtility;
using mathtest::Near;

// Hue is a fraction of a full turn, so green is 1/3. For (0.2, 0.4, 0.4) the value is the maximum
// 0.4, saturation is (0.4 - 0.2) / 0.4 = 0.5 and hue is 0.5. Greys have no hue and black no
// saturation; both are given as 0.
TEST(Color, HsvOfKnownColours) {
    struct Case {
        Color rgb;
        float h, s, v;
    };
    const Case cases[] = {
        {Color::Red(), 0, 1, 1},          {Color::Green(), 1.0f / 3, 1, 1}, {Color::Blue(), 2.0f / 3, 1, 1},
        {Color::Magenta(), 5.0f / 6, 1, 1}, {Color::White(), 0, 0, 1},      {Color::Black(), 0, 0, 0},
        {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f}, {Color(0.2f, 0.4f, 0.4f), 0.5f, 0.5f, 0.4f},
    };
    for (const Case& c : cases) {
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << mathtest::Str(c.rgb);
        EXPECT_NEAR(s, c.s, 1e-5f) << mathtest::Str(c.rgb);
        EXPECT_NEAR(v, c.v, 1e-5f) << mathtest::Str(c.rgb);
        EXPECT_TRUE(Near(Color::HSVToRGB(c.h, c.s, c.v), c.rgb.WithAlpha(1.0f)));
    }
}

TEST(Color, HsvRoundTrip) {
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 10; ++j) {
            // Blue is scattered over 0 to 1 by the remainder: i = 2, j = 3 gives 23 % 11 = 1, so
            // 0.1.
            Color c(i / 10.0f, j / 10.0f, (i * 7 + j * 3) % 11 / 10.0f);
            float h, s, v;
            Color::RGBToHSV(c, h, s, v);
            EXPECT_GE(h, 0.0f);
            EXPECT_LT(h, 1.0f);
            EXPECT_TRUE(Near(Color::HSVToRGB(h, s, v), c, 1e-5f));
        }
    }
    // Hue wraps.
    EXPECT_TRUE(Near(Color::HSVToRGB(1.0f, 1, 1), Color::Red()));
    // A hue of -1/3 wraps up to 2/3, which is blue.
    EXPECT_TRUE(Near(Color::HSVToRGB(-1.0f / 3, 1, 1), Color::Blue()));
}

// Short forms double each digit, so the 8 in #F80 becomes 88, or 136. Names and hex digits ignore
// case, and alpha is 1 when not given.
TEST(Color, ParseHtmlText) {
    struct Case {
        const char* text;
        Color expected;
    };
    const Case cases[] = {
        {"#FF8000", Color(1, 128 / 255.0f, 0, 1)},
        {"#ff800080", Color(1, 128 / 255.0f, 0, 128 / 255.0f)},
        {"#F80", Color(1, 136 / 255.0f, 0, 1)},
        {"#F808", Color(1, 136 / 255.0f, 0, 136 / 255.0f)},
        {"#000000", Color::Black()},
        {"red", Color::Red()},
        {"Orange", Color(1, 165 / 255.0f, 0, 1)},
        {"teal", Color(0, 128 / 255.0f, 128 / 255.0f, 1)},
    };
    for (const Case& c : cases) {
        Color out;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, out)) << c.text;
        EXPECT_TRUE(Near(out, c.expected)) << c.text;
    }
}

// Starting from cyan shows that a failed parse leaves the output untouched.
TEST(Color, ParseRejectsBadTextAndKeepsTheColour) {
    const char* bad[] = {"", "#", "#12", "#12345", "#1234567", "#GG0000", "FF0000", "reddish", "#FF00001", " #FF0000"};
    for (const char* text : bad) {
        Color out = Color::Cyan();
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, out)) << text;
        EXPECT_EQ(out, Color::Cyan()) << text;
    }
}

TEST(Color, PrintHtmlText) {
    struct Case {
        Color color;
        const char* rgb;
        const char* rgba;
    };
    const Case cases[] = {
        {Color::White(), "FFFFFF", "FFFFFFFF"},
        {Color::Clear(), "000000", "00000000"},
        {Color(1, 0.5f, 0, 0.25f), "FF8000", "FF800040"},  // 127.5 -> 128, 63.75 -> 64
        // 0.3f * 255 is exactly 76.5 in float, so it rounds to even: 4C.
        {Color(0.1f, 0.2f, 0.3f, 1), "1A334C", "1A334CFF"},
        {Color(2, -1, 0.999f, 1.5f), "FF00FF", "FF00FFFF"},  // clamped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorUtility::ToHtmlStringRGB(c.color), c.rgb);
        EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(c.color), c.rgba);
    }
    Color parsed;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#" + ColorUtility::ToHtmlStringRGBA(Color(0.3f, 0.6f, 0.9f, 0.5f)), parsed));
    // Printing rounds to bytes, so texts are compared instead of floats: 0.3 prints as 4C, reads
    // back as 76/255 and prints as 4C again.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(parsed), ColorUtility::ToHtmlStringRGBA(Color(0.3f, 0.6f, 0.9f, 0.5f)));
}

TEST(Color, Color32Conversions) {
    EXPECT_EQ(Color32(Color(1, 0.5f, 0, 0.2f)), Color32(255, 128, 0, 51));
    EXPECT_EQ(Color32(Color(1.5f, -0.5f, 0, 1)), Color32(255, 0, 0, 255));
    EXPECT_TRUE(Near(Color32(255, 0, 51, 255).ToColor(), Color(1, 0, 0.2f, 1)));
    // Byte lerp drops the fraction: halfway to 255 is 127.5 and gives 127, whereas converting a
    // float colour rounds 127.5 to 128.
    EXPECT_EQ(Color32::Lerp(Color32(0, 0, 0, 0), Color32(200, 100, 50, 255), 0.5f), Color32(100, 50, 25, 127));
}

TEST(Color, LerpAndArithmetic) {
    EXPECT_TRUE(Near(Color::Lerp(Color::Black(), Color::White(), 0.25f), Color(0.25f, 0.25f, 0.25f, 1)));
    // The factor is clamped to 1, so 3 gives the end colour and doesn't overshoot.
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
    // Scaling by a number scales alpha too.
    EXPECT_TRUE(Near(Color::Red() * 0.5f, Color(0.5f, 0, 0, 0.5f)));
    EXPECT_TRUE(Near(Color::White() * Color(0.5f, 0.2f, 1, 1), Color(0.5f, 0.2f, 1, 1)));
}
