// Frames drawn by the OpenGL device (on SDL's offscreen driver when there is no display),
// read back and checked pixel by pixel.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshots.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/window/Window.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FramePixels.h"
#include "tests/support/OffscreenWindow.h"

using namespace engine;

namespace {

// Width and height differ, so a mix-up of the two would show in the size checks.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Each test gets a real window and a camera at z -10 looking along +Z over plain blue. A test
// draws its frame first and then probes single pixels, placing them with the camera's own maths.
class PixelTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes();
        Screen::Reset();
        RenderSettings::Reset();
        // A skip here returns from SetUp and the test body doesn't run, so cam may stay null.
        if (!pf::test::OpenOffscreenWindow(kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL context can be made on this machine; the pixel checks did not run";
        // Puts the backend in the test log, since the pixels may come from different ones on
        // different machines.
        std::printf("[ drawing  ] %s\n", Window::BackendName(Window::Backend()));
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition({0, 0, -10});
        cam = go->AddComponent<Camera>();
        cam->ClearFlags = CameraClearFlags::SolidColor;
        cam->BackgroundColor = Color(0, 0, 1, 1);
    }
    // gtest calls this after a skip too, when no window was opened.
    void TearDown() override {
        Window::Close();
        EngineTest::TearDown();
        Render::RenderFrame();
    }
    // Size is the full edge, so the face toward the camera lies at pos.z - size / 2: a box of 20
    // at z 80 shows its front at z 70. Each box has a material of its own, so colouring one leaves
    // the others alone.
    MeshRenderer* Box(const Vector3& pos, float size, const Color& color) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->SharedMesh = MeshBuilder::Box(Vector3::One() * size);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SharedMaterial = std::make_shared<Material>("Box");
        r->SharedMaterial->SetColor(color);
        return r;
    }
    // The frame's pixel under a screen point (pixels from the bottom left).
    Color32 PixelAt(const Vector3& screen) {
        // The frame is read back at the first probe and then reused. Draw before probing; a frame
        // drawn later in the same test would not be picked up.
        if (frame.Empty()) {
            EXPECT_TRUE(frame.Read());
            EXPECT_EQ(frame.Width(), kWidth);
            EXPECT_EQ(frame.Height(), kHeight);
        }
        // Floor rather than a plain cast, which would turn -0.5 into pixel 0 instead of -1.
        return frame.At(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
    }
    // The tolerance is in byte steps out of 255, and alpha is not compared.
    static void ExpectColor(Color32 got, const Color& want, int tolerance, const char* what) {
        Color32 w(want);
        EXPECT_NEAR(got.r, w.r, tolerance) << what;
        EXPECT_NEAR(got.g, w.g, tolerance) << what;
        EXPECT_NEAR(got.b, w.b, tolerance) << what;
    }
    Camera* cam = nullptr;
    pf::test::FramePixels frame;
};

TEST_F(PixelTest, BoxShowsItsColourWhereTheCameraMathsPutsIt) {
    // Sun straight along the view: the face toward the camera takes the full colour.
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    // With no ambient light, the red on the front face can come from the sun alone.
    RenderSettings::AmbientLight = Color::Black();
    Box({0, 0, 0}, 2, Color(1, 0, 0, 1));
    Step(1);
    EXPECT_GE(Render::LastFrame().DrawCalls, 1);

    ExpectColor(PixelAt(cam->WorldToScreenPoint({0, 0, -1})), Color(1, 0, 0, 1), 2, "the box's middle");
    ExpectColor(PixelAt({2, 2, 0}), Color(0, 0, 1, 1), 2, "the background");
    // The box's right edge where the camera maths says it is, to within a pixel.
    Vector3 edge = cam->WorldToScreenPoint({1, 0, -1});
    // The edge is taken on the front face, 9 units away, because it projects wider than the back
    // face at 11. Probing 1.5 pixels to either side leaves about a pixel for rounding.
    ExpectColor(PixelAt(edge - Vector3(1.5f, 0, 0)), Color(1, 0, 0, 1), 2, "just inside the edge");
    ExpectColor(PixelAt(edge + Vector3(1.5f, 0, 0)), Color(0, 0, 1, 1), 2, "just outside the edge");
}

TEST_F(PixelTest, FogThickensTowardTheFarPlane) {
    RenderSettings::AmbientLight = Color::White();  // no sun: colours come through as they are
    RenderSettings::Fog = true;
    RenderSettings::FogType = FogMode::Linear;
    RenderSettings::FogColor = Color(0.5f, 0.5f, 0.5f, 1);
    RenderSettings::FogStartDistance = 0;
    // Over 0 to 100 the share of the box's own colour is (100 - distance) / 100: 0.91 for the
    // front at 9 units, 0.2 at 80, and 0 for the one at 190.
    RenderSettings::FogEndDistance = 100;
    // The last box's front is 190 units away and has to be drawn, not clipped, to show pure fog.
    cam->FarClipPlane = 500;
    Color red(1, 0, 0, 1);
    Box({-3, 0, 0}, 2, red);        // front face 9 units away
    Box({25, 0, 80}, 20, red);      // front face 80 units away
    Box({-60, 60, 200}, 40, red);   // past the end of the fog
    Render::RenderFrame();

    struct Probe {
        Vector3 face;
        const char* what;
    };
    const Probe probes[] = {{{-3, 0, -1}, "near box"}, {{25, 0, 70}, "far box"}, {{-60, 60, 180}, "box in the fog"}};
    // Above the largest byte value, so the first box passes the comparison and sets the mark for
    // the next.
    float lastRed = 256;
    for (const auto& p : probes) {
        Vector3 s = cam->WorldToScreenPoint(p.face);
        // A probe that fell off the side of the picture would compare meaningless pixels.
        ASSERT_GT(s.x, 0);
        ASSERT_LT(s.x, kWidth);
        // The z of a screen point is its depth in front of the camera, which is the distance fog
        // works with. At 80 units f is 0.2, so red becomes 0.5 + 0.5 * 0.2 = 0.6, about 153.
        float f = RenderSettings::FogFactor(s.z);
        Color want = Color::Lerp(RenderSettings::FogColor, red, f);
        Color32 got = PixelAt(s);
        ExpectColor(got, want, 3, p.what);
        EXPECT_LT(got.r, lastRed) << p.what << " is more fogged than the nearer one";
        lastRed = got.r;
    }
    ExpectColor(PixelAt(cam->WorldToScreenPoint({-60, 60, 180})), RenderSettings::FogColor, 2, "pure fog");
}

TEST_F(PixelTest, SpriteShowsItsTextureAndScreenshotsKeepTheFrame) {
    // Four pixels of four bytes, starting at zero; the loop raises green and alpha, which gives
    // opaque green.
    std::vector<std::uint8_t> green(2 * 2 * 4);
    for (size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 255;
        green[i + 3] = 255;
    }
    auto tex = std::make_shared<Texture>(2, 2, green);
    GameObject* go = GameObject::Create("Coin");
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->Sprite = Sprite::Create(tex, 1.0f);  // two units across
    Render::RenderFrame();
    ExpectColor(PixelAt(cam->WorldToScreenPoint({0, 0, 0})), Color(0, 1, 0, 1), 2, "the sprite");

    auto path = (TempDir() / "shots" / "one.png").string();
    // The test doesn't make the shots folder, so Capture has to.
    ASSERT_TRUE(Screenshots::Capture(path));
    int w = 0, h = 0, n = 0;
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(png);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // PNG rows run from the top. The middle pixel is at (60 * 160 + 80) * 4 = byte 38720.
    const stbi_uc* mid = png + ((kHeight / 2) * kWidth + kWidth / 2) * 4;
    EXPECT_EQ(mid[1], 255);
    EXPECT_EQ(mid[0], 0);
    EXPECT_EQ(png[2], 255) << "the top left corner is background";
    EXPECT_EQ(png[3], 255) << "pictures are opaque";
    stbi_image_free(png);

    // One picture on the first frame, then one a second.
    auto dir = TempDir() / "periodic";
    Screenshots::StartPeriodic(dir.string(), 1.0);
    // Long enough to pass the one and two second marks but not the third, so three pictures are
    // due.
    Step(125);
    Screenshots::StopPeriodic();
    // The single capture above is not in this list.
    ASSERT_EQ(Screenshots::Written().size(), 3u);
    EXPECT_EQ(std::filesystem::path(Screenshots::Written()[2]).filename(), "shot-0003.png");
    for (const auto& p : Screenshots::Written()) EXPECT_TRUE(std::filesystem::exists(p)) << p;
}

TEST(HeadlessTest, NullDeviceCountsTheSameDrawsAndTakesNoPictures) {
    WindowOptions o;
    o.Headless = true;
    o.Width = 320;
    o.Height = 200;
    // Open answers false because there is no window to draw in, yet it still leaves a null device
    // and the requested screen size in place.
    EXPECT_FALSE(Window::Open(o));
    EXPECT_TRUE(Window::Device().IsNull());
    EXPECT_TRUE(Render::Device().IsNull());
    EXPECT_EQ(Window::Backend(), WindowBackend::None);
    EXPECT_EQ(Screen::Width(), 320);
    ScopedLogCapture log;
    EXPECT_FALSE(Screenshots::Capture("/tmp/never-written.png"));
    EXPECT_TRUE(log.Contains("keeps no frame", LogLevel::Warning));
    Window::Close();
}

}  // namespace

namespace {

// When SDL cannot make a context (here: its EGL library cannot be loaded), frames are drawn
// on a surfaceless EGL context instead, and look the same.
TEST(SurfacelessTest, FallbackContextDrawsTheSameFrame) {
    // The path must be set before Open, when SDL goes looking for its EGL library.
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so.1", 1);
    Screen::Reset();
    RenderSettings::Reset();
    WindowOptions o;
    o.Width = kWidth;
    o.Height = kHeight;
    bool drawing = Window::Open(o);
    // Cleared at once, because the environment belongs to the whole process and later tests open
    // windows too.
    unsetenv("SDL_VIDEO_EGL_DRIVER");
    if (!drawing || Window::Backend() != WindowBackend::Surfaceless) {
        // The skip macro returns from the test, so whatever was opened is closed first.
        Window::Close();
        GTEST_SKIP() << "SDL drew without EGL here, or no context at all; the fallback was not exercised";
    }
    // There is no fixture here, so the scene manager is installed and emptied by hand.
    SceneManager::Install();
    SceneManager::Instance().Reset();
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition({0, 0, -10});
    auto* cam = go->AddComponent<Camera>();
    cam->BackgroundColor = Color(0, 0, 1, 1);
    RenderSettings::AmbientLight = Color::White();
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<MeshFilter>()->SharedMesh = MeshBuilder::Box(Vector3::One() * 2);
    box->AddComponent<MeshRenderer>()->SharedMaterial = std::make_shared<Material>("Red");
    box->GetComponent<MeshRenderer>()->SharedMaterial->SetColor(Color(1, 0, 0, 1));
    Render::RenderFrame();
    pf::test::FramePixels px;
    ASSERT_TRUE(px.Read());
    // AtTop counts rows from the top, unlike At in the fixture's PixelAt.
    const Color32 mid = px.AtTop(px.Width() / 2, px.Height() / 2);
    EXPECT_EQ(mid.r, 255);
    EXPECT_EQ(mid.g, 0);
    EXPECT_EQ(px.AtTop(0, 0).b, 255) << "the corner is background";
    // The scene's objects go while the window is still open.
    SceneManager::Instance().Reset();
    Window::Close();
}

}  // namespace
