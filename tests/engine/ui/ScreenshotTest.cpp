// The test screen drawn by the OpenGL device (SDL's offscreen driver when there is no
// display), read back and checked pixel by pixel.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/Render.h"
#include "engine/render/Screenshots.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/window/Window.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/FramePixels.h"
#include "tests/support/OffscreenWindow.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class ScreenshotTest : public pf::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (!Font::Default()->HasFaces()) GTEST_SKIP() << "no system fonts";
        if (!pf::test::OpenOffscreenWindow(kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL context can be made on this machine; the pixel checks did not run";
        SetScreen(kWidth, kHeight);
        Resources::SetRoot(PF_DATA_DIR);
    }
    void TearDown() override {
        Window::Close();
        UiTest::TearDown();
        Render::RenderFrame();
    }
    Color32 At(Vector2 screen) const { return frame.At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
    static bool Near(Color32 a, Color32 b, int tol = 3) {
        return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
    }
    // Pixels in a screen rectangle brighter than `level` in every channel.
    int Bright(Rect r, int level = 200) const {
        int n = 0;
        for (int y = static_cast<int>(r.YMin()); y < static_cast<int>(r.YMax()); ++y)
            for (int x = static_cast<int>(r.XMin()); x < static_cast<int>(r.XMax()); ++x) {
                Color32 c = At({static_cast<float>(x), static_cast<float>(y)});
                n += c.r > level && c.g > level && c.b > level;
            }
        return n;
    }
    static Rect ScreenRect(const Text* t, const LaidGlyph& g) {
        Vector3 a = t->transform()->TransformPoint({g.X0, g.Y0, 0});
        Vector3 b = t->transform()->TransformPoint({g.X1, g.Y1, 0});
        return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
    }
    pf::test::FramePixels frame;
};

TEST_F(ScreenshotTest, TheTestScreenDrawsItsPanelButtonAndLatinAndChineseText) {
    GameObject* screen = SceneFile::InstantiateTemplate("ui/TestScreen");
    ASSERT_NE(screen, nullptr);
    Step(2);
    ASSERT_TRUE(frame.Read());
    ASSERT_EQ(frame.Width(), kWidth);
    ASSERT_EQ(frame.Height(), kHeight);
    EXPECT_TRUE(Screenshots::Capture((TempDir() / "test-screen.png").string()));

    const Color32 green(0x2E, 0x7D, 0x32, 255), amber(0xFF, 0xC1, 0x07, 255);
    auto rect = [&](const char* path) {
        Vector3 c[4];
        screen->transform()->Find(path)->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
        return Rect::MinMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    };
    // The scale is 960 / 1920: the 900 x 700 panel is 450 x 350 pixels, centred.
    Rect panel = rect("Panel");
    EXPECT_NEAR(panel.width, 450, 0.5f);
    EXPECT_TRUE(Near(At({panel.x + 6, panel.y + 6}), green)) << "panel corner";
    EXPECT_TRUE(Near(At({panel.x - 6, panel.y + 6}), Color32(0, 0, 0, 255))) << "outside the panel";
    Rect button = rect("Panel/Button");
    EXPECT_TRUE(Near(At({button.x + 5, button.Center().y}), amber)) << "button's left end";

    // The label's dark letters sit on the button.
    int dark = 0;
    for (int x = static_cast<int>(button.x); x < static_cast<int>(button.XMax()); ++x) {
        Color32 c = At({static_cast<float>(x), button.Center().y});
        dark += c.r < 100 && c.g < 100;
    }
    EXPECT_GT(dark, 10) << "the button's label";

    // Every glyph of both texts leaves white ink inside its own quad.
    for (const char* path : {"Panel/Title", "Panel/Notice"}) {
        auto* text = screen->transform()->Find(path)->gameObject()->GetComponent<Text>();
        const TextLayout& layout = text->Layout();
        ASSERT_FALSE(layout.Glyphs.empty()) << path;
        for (const LaidGlyph& g : layout.Glyphs)
            EXPECT_GT(Bright(ScreenRect(text, g)), 3) << path << " glyph " << static_cast<std::uint32_t>(g.Codepoint);
    }
    // The Chinese line: five glyphs, each with more ink than a thin Latin stroke would leave.
    auto* notice = screen->transform()->Find("Panel/Notice")->gameObject()->GetComponent<Text>();
    ASSERT_EQ(notice->Layout().Glyphs.size(), 5u);
    for (const LaidGlyph& g : notice->Layout().Glyphs) EXPECT_GT(Bright(ScreenRect(notice, g)), 40);
    // Between the lines: bare panel.
    Rect title = rect("Panel/Title");
    EXPECT_TRUE(Near(At({panel.x + 20, title.YMin() - 4}), green));
}

}  // namespace
