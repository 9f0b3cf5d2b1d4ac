#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        if (!font->HasFaces()) GTEST_SKIP() << "no system fonts (fonts-dejavu-core, fonts-wqy-microhei)";
    }
    TextLayout Lay(const std::string& text, float width, float height = 1000, TextSettings st = {}) {
        return TextLayout::Build(text, st, Rect(0, 0, width, height), *font);
    }
    std::shared_ptr<Font> font;
};

TEST_F(TextTest, ChineseLaysOutOneGlyphPerCharacter) {
    TextSettings st;
    st.FontSize = 40;
    TextLayout l = Lay("广告未加载", 1000, 1000, st);
    const std::u32string expect = U"广告未加载";
    ASSERT_EQ(l.Glyphs.size(), expect.size());
    EXPECT_EQ(l.LineCount, 1);
    for (size_t i = 0; i < expect.size(); ++i) {
        EXPECT_EQ(l.Glyphs[i].Codepoint, expect[i]);
        EXPECT_EQ(l.Glyphs[i].CharIndex, static_cast<int>(i));
        // Each drawn by a face that has it (not the missing-glyph box), left to right.
        int face = 0, index = 0;
        font->Find(expect[i], face, index);
        EXPECT_NE(index, 0) << "no glyph for character " << i;
        if (i > 0) {
            EXPECT_GT(l.Glyphs[i].X0, l.Glyphs[i - 1].X0);
        }
        EXPECT_GT(l.Glyphs[i].Width, 0);
    }
    // Chinese and Latin come from different files of the chain.
    int latinFace = 0, chineseFace = 0, index = 0;
    font->Find(U'A', latinFace, index);
    font->Find(U'广', chineseFace, index);
    EXPECT_NE(latinFace, chineseFace);
}

TEST_F(TextTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    TextSettings st;
    st.FontSize = 20;
    float word = font->Advance(U'W', 20) * 4;
    // Two words that do not fit side by side go on two lines, the space dropped.
    TextLayout words = Lay("WWWW WWWW", word * 1.5f, 1000, st);
    EXPECT_EQ(words.LineCount, 2);
    EXPECT_EQ(words.Glyphs.size(), 8u);
    EXPECT_EQ(words.Glyphs[4].Line, 1);
    EXPECT_NEAR(words.Glyphs[4].X0, words.Glyphs[0].X0, 0.01f);
    // A no-break space joins the words: the line fills up and breaks inside the second.
    TextLayout joined = Lay("WWWW\u00A0WWWW", word * 1.5f, 1000, st);
    ASSERT_EQ(joined.Glyphs.size(), 8u);
    EXPECT_EQ(joined.Glyphs[4].Line, 0);
    EXPECT_EQ(joined.LineCount, 2);
    // Chinese breaks between any two characters, but not before a closing mark.
    float han = font->Advance(U'广', 20);
    TextLayout zh = Lay("广告未加载", han * 3.5f, 1000, st);
    ASSERT_EQ(zh.LineCount, 2);
    EXPECT_EQ(zh.Glyphs[2].Line, 0);
    EXPECT_EQ(zh.Glyphs[3].Line, 1);
    // Room for five characters, not six: the full stop may not start a line, so "载" goes
    // down with it.
    TextLayout stop = Lay("广告未加载。", han * 5.5f, 1000, st);
    ASSERT_EQ(stop.LineCount, 2);
    EXPECT_EQ(stop.Glyphs[3].Line, 0);
    EXPECT_EQ(stop.Glyphs[4].Line, 1);
    EXPECT_EQ(stop.Glyphs[5].Line, 1);
    // "\n" always breaks; without wrapping nothing else does.
    st.HorizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayout forced = Lay("WWWW WWWW\nW", word, 1000, st);
    EXPECT_EQ(forced.LineCount, 2);
}

TEST_F(TextTest, RichTextTagsColourAndSizeTheirCharactersAndUnknownTagsShow) {
    TextSettings st;
    st.FontSize = 20;
    st.Color = Color::White();
    TextLayout l = Lay("a<color=#FF0000>b</color><size=40>c</size><wave>", 1000, 1000, st);
    EXPECT_EQ(TextLayout::StripTags("a<color=#FF0000>b</color><size=40>c</size><wave>"), "abc<wave>");
    ASSERT_EQ(l.Glyphs.size(), 9u);  // a b c < w a v e >
    EXPECT_FALSE(l.Glyphs[0].TagColour);
    EXPECT_TRUE(l.Glyphs[1].TagColour);
    EXPECT_EQ(l.Glyphs[1].Col, Color32(255, 0, 0, 255));
    EXPECT_GT(l.Glyphs[2].Y1 - l.Glyphs[2].Y0, (l.Glyphs[0].Y1 - l.Glyphs[0].Y0) * 1.5f);
    EXPECT_EQ(l.Glyphs[3].Codepoint, U'<');
    // Rich text off: the tags are text.
    st.RichText = false;
    EXPECT_EQ(Lay("<b>x</b>", 1000, 1000, st).Glyphs.size(), 8u);
}

TEST_F(TextTest, AlignmentAndTruncation) {
    TextSettings st;
    st.FontSize = 20;
    st.Alignment = TextAnchor::MiddleRight;
    TextLayout right = Lay("W", 300, 100, st);
    ASSERT_EQ(right.Glyphs.size(), 1u);
    EXPECT_NEAR(right.Glyphs[0].X0 + font->Advance(U'W', 20), 300, 3.0f);
    float mid = (right.Glyphs[0].Y0 + right.Glyphs[0].Y1) / 2;
    EXPECT_NEAR(mid, 50, 8.0f);
    // Lines that do not fit the height go; the first always stays.
    st.Alignment = TextAnchor::UpperLeft;
    float line = font->LineHeight(20);
    EXPECT_EQ(Lay("A\nB\nC", 300, line * 2.5f, st).LineCount, 2);
    EXPECT_EQ(Lay("A\nB\nC", 300, 1, st).LineCount, 1);
    st.VerticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(Lay("A\nB\nC", 300, 1, st).LineCount, 3);
}

TEST_F(TextTest, GlyphsAreRasterisedIntoTheAtlasOnFirstUse) {
    auto fresh = Font::FromFiles(Font::DefaultFiles());
    const Glyph& g = fresh->GetGlyph(U'载', 32);
    ASSERT_FALSE(g.Empty());
    EXPECT_TRUE(g.Found);
    int covered = 0;
    for (int y = 0; y < g.Height; ++y)
        for (int x = 0; x < g.Width; ++x) covered += fresh->Atlas().CoverageAt(g.AtlasX + x, g.AtlasY + y) > 128;
    EXPECT_GT(covered, 20);
    // Asked again: the same place, nothing new.
    const Glyph& again = fresh->GetGlyph(U'载', 32);
    EXPECT_EQ(again.AtlasX, g.AtlasX);
    EXPECT_EQ(again.AtlasY, g.AtlasY);
}

TEST_F(TextTest, AFullAtlasGrowsAndKeepsItsGlyphs) {
    FontAtlas atlas(64, 128);
    int x0 = 0, y0 = 0;
    ASSERT_TRUE(atlas.Reserve(30, 30, x0, y0));
    std::vector<std::uint8_t> dot(30 * 30, 200);
    atlas.Write(x0, y0, 30, 30, dot.data());
    int x = 0, y = 0, placed = 1;
    while (atlas.Reserve(30, 30, x, y)) ++placed;
    EXPECT_EQ(atlas.Width(), 128);
    EXPECT_GT(placed, 4);
    EXPECT_EQ(atlas.CoverageAt(x0 + 5, y0 + 5), 200);
    std::uint64_t gen = atlas.Generation();
    atlas.Reset();
    EXPECT_NE(atlas.Generation(), gen);
}

}  // namespace
