#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ColorPicker.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/SlicedFilledImage.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class ImageTest : public pf::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    static float Area(const UiMesh& m) {
        float a = 0;
        for (size_t i = 0; i + 2 < m.Indices.size(); i += 3) {
            const Vector3& p = m.Vertices[m.Indices[i]].Position;
            const Vector3& q = m.Vertices[m.Indices[i + 1]].Position;
            const Vector3& r = m.Vertices[m.Indices[i + 2]].Position;
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
    static Rect Bounds(const UiMesh& m) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& v : m.Vertices) {
            x0 = std::min(x0, v.Position.x);
            x1 = std::max(x1, v.Position.x);
            y0 = std::min(y0, v.Position.y);
            y1 = std::max(y1, v.Position.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
    Canvas* canvas = nullptr;
};

TEST_F(ImageTest, FilledImagesCoverTheirShareOfTheRectangle) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {{FillMethod::Horizontal, 0, 0.25f}, {FillMethod::Vertical, 1, 0.6f},
                          {FillMethod::Radial90, 0, 0.5f},    {FillMethod::Radial180, 3, 0.5f},
                          {FillMethod::Radial360, 2, 0.75f},  {FillMethod::Radial360, 0, 1.0f},
                          {FillMethod::Radial360, 1, 0.0f}};
    Image* img = Panel("Bar", canvas, {0, 0}, {200, 100});
    img->Type = ImageType::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " " << c.amount);
        img->FillMethod = c.method;
        img->FillOrigin = c.origin;
        img->FillAmount = c.amount;
        UiMesh m;
        img->BuildMesh(m);
        // The radial cases are ones whose share of the area is exact by symmetry.
        EXPECT_NEAR(Area(m), 200 * 100 * c.amount, 1.0f);
    }
    // Clockwise from the bottom-left corner a half fill is the upper-left half; the other way
    // round, the lower-right.
    auto covers = [](const UiMesh& m, Vector2 p) {
        for (size_t i = 0; i + 2 < m.Indices.size(); i += 3) {
            Vector3 a = m.Vertices[m.Indices[i]].Position, b = m.Vertices[m.Indices[i + 1]].Position,
                    c = m.Vertices[m.Indices[i + 2]].Position;
            auto side = [&](Vector3 u, Vector3 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
            float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
            bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) return true;
        }
        return false;
    };
    img->FillMethod = FillMethod::Radial90;
    img->FillOrigin = 0;
    img->FillAmount = 0.5f;
    for (bool clockwise : {true, false}) {
        img->FillClockwise = clockwise;
        UiMesh r;
        img->BuildMesh(r);
        EXPECT_EQ(covers(r, {-80, 40}), clockwise);   // near the top-left corner
        EXPECT_EQ(covers(r, {80, -40}), !clockwise);  // near the bottom-right corner
    }
    // Horizontal from the right keeps the right end.
    img->FillMethod = FillMethod::Horizontal;
    img->FillOrigin = 1;
    img->FillAmount = 0.25f;
    UiMesh m;
    img->BuildMesh(m);
    EXPECT_NEAR(Bounds(m).XMin(), 50, 0.01f);
    EXPECT_NEAR(Bounds(m).XMax(), 100, 0.01f);
}

TEST_F(ImageTest, ASlicedImageKeepsItsBorders) {
    Image* img = Panel("Panel", canvas, {0, 0}, {300, 100});
    auto tex = std::make_shared<Texture>(40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 255));
    img->Sprite = Sprite::Create(tex);
    img->Type = ImageType::Sliced;
    img->Border = {10, 10, 10, 10};
    UiMesh m;
    img->BuildMesh(m);
    EXPECT_EQ(m.Vertices.size(), 9u * 4);
    // The left column is 10 wide whatever the width and samples the sprite's left 10 pixels.
    EXPECT_NEAR(m.Vertices[2].Position.x - m.Vertices[0].Position.x, 10, 1e-3f);
    EXPECT_NEAR(m.Vertices[2].UV.x, 0.25f, 1e-4f);
    EXPECT_NEAR(Area(m), 300 * 100, 0.5f);
    img->FillCenter = false;
    img->BuildMesh(m);
    EXPECT_EQ(m.Vertices.size(), 8u * 4);
}

TEST_F(ImageTest, TheFilledSlicedImageCutsItsSlicesAtTheAmount) {
    auto* bar = Element("Bar", canvas, {0, 0}, {200, 40})->gameObject()->AddComponent<SlicedFilledImage>();
    bar->Border = {20, 0, 20, 0};
    auto tex = std::make_shared<Texture>(60, 20, std::vector<std::uint8_t>(60 * 20 * 4, 255));
    bar->Sprite = Sprite::Create(tex);
    bar->FillAmount = 0.5f;
    UiMesh m;
    bar->BuildMesh(m);
    Rect b = Bounds(m);
    EXPECT_NEAR(b.XMin(), -100, 1e-3f);
    EXPECT_NEAR(b.XMax(), 0, 1e-3f);
    EXPECT_NEAR(Area(m), 200 * 40 * 0.5f, 0.5f);
    // The left cap is whole: its 20 units sample the sprite's first 20 of 60 pixels.
    EXPECT_NEAR(m.Vertices[2].Position.x, -80, 1e-3f);
    EXPECT_NEAR(m.Vertices[2].UV.x, 1.0f / 3.0f, 1e-4f);
    // Filling down from the top, and nothing at zero.
    bar->FillDirection = SlicedFillDirection::Down;
    bar->FillAmount = 0.25f;
    bar->BuildMesh(m);
    EXPECT_NEAR(Bounds(m).YMin(), 10, 1e-3f);
    bar->FillAmount = 0;
    bar->BuildMesh(m);
    EXPECT_TRUE(m.Empty());
    // Only the filled part catches the pointer.
    bar->FillDirection = SlicedFillDirection::Right;
    bar->FillAmount = 0.5f;
    EXPECT_TRUE(bar->IsRaycastLocationValid({-50, 0}));
    EXPECT_FALSE(bar->IsRaycastLocationValid({50, 0}));
}

TEST_F(ImageTest, TheColourPickerPicksAndRaisesTheColour) {
    EventSystem* es = MakeEventSystem();
    (void)es;
    auto* picker = Element("Picker", canvas, {0, 0}, {232, 200})->gameObject()->AddComponent<ColorPicker>();
    Image* preview = Panel("Preview", canvas, {0, 300}, {50, 50});
    picker->Preview = Ref<Graphic>(preview);
    std::vector<Color> picked;
    picker->OnColorPicked.AddListener([&](const Color& c) { picked.push_back(c); });

    // The hue bar is the right 24 units: a third of the way up is green.
    Rect hue = picker->HueRect();
    ASSERT_TRUE(picker->PickAt({hue.Center().x, hue.y + hue.height / 3.0f}));
    EXPECT_NEAR(picker->Hue(), 1.0f / 3.0f, 1e-4f);
    // The square's top right is the pure hue, its bottom black, its top left white.
    Rect sq = picker->SquareRect();
    ASSERT_TRUE(picker->PickAt(sq.Max()));
    ASSERT_FALSE(picked.empty());
    EXPECT_NEAR(picked.back().g, 1.0f, 1e-4f);
    EXPECT_NEAR(picked.back().r, 0.0f, 1e-4f);
    EXPECT_EQ(preview->Color, picked.back());
    picker->PickAt({sq.x, sq.YMax()});
    EXPECT_EQ(picked.back(), Color::White());
    EXPECT_FALSE(picker->PickAt({sq.XMax() + 4, 0}));  // the gap between the two

    // Through the pointer: a tap at the square's middle.
    size_t before = picked.size();
    Vector3 world = picker->transform()->TransformPoint({sq.Center().x, sq.Center().y, 0});
    Tap({world.x, world.y});
    ASSERT_GT(picked.size(), before);
    EXPECT_NEAR(picker->Saturation(), 0.5f, 0.02f);
    EXPECT_NEAR(picker->Value(), 0.5f, 0.02f);

    // The square's corner colours blend into exact HSV.
    UiMesh m;
    picker->BuildMesh(m);
    EXPECT_EQ(m.Vertices[2].Col, Color32(Color::HSVToRGB(picker->Hue(), 1, 1)));
    EXPECT_EQ(m.Vertices[0].Col, Color32(0, 0, 0, 255));
    EXPECT_EQ(m.Vertices[1].Col, Color32(255, 255, 255, 255));
}

TEST_F(ImageTest, ShadowAndOutlineDrawCopiesBelowTheGraphic) {
    Image* img = Panel("P", canvas, {0, 0}, {100, 100}, Color::White());
    auto* shadow = img->gameObject()->AddComponent<Shadow>();
    shadow->EffectDistance = {3, -3};
    shadow->EffectColor = Color(0, 0, 0, 1);
    UiMesh m;
    img->BuildMesh(m);
    ASSERT_EQ(m.Vertices.size(), 8u);
    // Drawn first: the shadow's triangles come first, offset and black.
    const UiVertex& first = m.Vertices[m.Indices[0]];
    EXPECT_EQ(first.Col, Color32(0, 0, 0, 255));
    EXPECT_NEAR(Bounds(m).XMax(), 53, 1e-3f);
    const UiVertex& last = m.Vertices[m.Indices.back()];
    EXPECT_EQ(last.Col, Color32(255, 255, 255, 255));
    Object::DestroyImmediate(shadow);
    img->gameObject()->AddComponent<Outline>();
    img->BuildMesh(m);
    EXPECT_EQ(m.Vertices.size(), 20u);
}

}  // namespace
