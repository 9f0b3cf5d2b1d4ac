// Canvases hanging in the 3-D world: projected through their camera, turned to face it when
// asked, drawn before the screen's canvases (the farthest first), hidden by a later camera that
// clears the screen, with their texts at the size they show, and never catching the pointer.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class WorldCanvasTest : public pf::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        // Straight down from 20 units up.
        go->transform()->SetPositionAndRotation({0, 20, 0}, Quaternion::Euler(90, 0, 0));
    }
    // A canvas of 200 x 100 units, 1/100 of a world unit each, at a world point.
    Canvas* WorldCanvas(const std::string& name, const Vector3& at, bool face = false) {
        RectTransform* rt = RectTransform::Create(name);
        rt->SetSizeDelta({200, 100});
        auto* c = rt->gameObject()->AddComponent<Canvas>();
        c->RenderMode = RenderMode::WorldSpace;
        c->FaceCamera = face;
        rt->transform()->SetPosition(at);
        rt->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        return c;
    }
    std::vector<UiBatch> Build() {
        Canvas::ForceUpdateCanvases();
        UiRenderer::Build();
        int n = 0;
        const auto& all = UiRenderer::Batches(n);
        return std::vector<UiBatch>(all.begin(), all.begin() + n);
    }
    static void Bounds(const UiBatch& b, Vector2& lo, Vector2& hi) {
        lo = {1e9f, 1e9f};
        hi = {-1e9f, -1e9f};
        for (const Vertex& v : b.Vertices) {
            lo = {std::min(lo.x, v.Position.x), std::min(lo.y, v.Position.y)};
            hi = {std::max(hi.x, v.Position.x), std::max(hi.y, v.Position.y)};
        }
    }
    Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, ItsGraphicsLandWhereTheCameraSeesTheirWorldPoints) {
    Canvas* c = WorldCanvas("Sign", {3, 0, 2}, true);
    Panel("Price", c, {0, 0}, {200, 100}, Color::Red());
    auto batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    // Facing the camera, the 2 x 1 unit panel lies flat under it: its screen box is the
    // projection of its world corners.
    const Vector3 centre = camera->WorldToScreenPoint({3, 0, 2});
    const Vector3 corner = camera->WorldToScreenPoint({4, 0, 2.5f});
    Vector2 lo, hi;
    Bounds(batches[0], lo, hi);
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, centre.x, 0.5f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, centre.y, 0.5f);
    EXPECT_NEAR(hi.x, corner.x, 0.5f);
    EXPECT_NEAR(hi.y, corner.y, 0.5f);
    EXPECT_EQ(c->transform()->Rotation(), camera->transform()->Rotation());
    // Behind the camera nothing is drawn.
    c->transform()->SetPosition({0, 30, 0});
    EXPECT_TRUE(Build().empty());
}

TEST_F(WorldCanvasTest, WorldCanvasesDrawFirstTheFarthestFirstAndCatchNoPointer) {
    Canvas* screen = MakeCanvas("Screen");
    Panel("Hud", screen, {0, 0}, {100, 100}, Color::Blue());
    Canvas* nearer = WorldCanvas("Near", {0, 5, 0}, true);
    Panel("NearPanel", nearer, {0, 0}, {200, 100}, Color::Green());
    Canvas* farther = WorldCanvas("Far", {0, 0, 0}, true);
    Panel("FarPanel", farther, {0, 0}, {200, 100}, Color::Red());
    auto batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].Vertices;
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].Col, Color32(255, 0, 0, 255));
    EXPECT_EQ(v[4].Col, Color32(0, 255, 0, 255));
    EXPECT_EQ(v[8].Col, Color32(0, 0, 255, 255));

    // A press on the world labels alone hits nothing of the interface.
    MakeEventSystem();
    const Vector3 onSign = camera->WorldToScreenPoint({0.9f, 0, 0.4f});
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObjectAt({onSign.x, onSign.y}));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObjectAt({540, 960}));
}

TEST_F(WorldCanvasTest, ACameraDrawnLaterThatClearsTheScreenCoversThem) {
    Canvas* c = WorldCanvas("Sign", {3, 0, 2}, true);
    Panel("Price", c, {0, 0}, {200, 100}, Color::Red());
    GameObject* go = GameObject::Create("Map Camera");
    auto* later = go->AddComponent<Camera>();
    later->Depth = 1;
    struct Case {
        CameraClearFlags clear;
        bool active;
        size_t batches;
    };
    // Only a later camera that clears colour hides them; one that keeps the picture does not.
    for (const Case& k : {Case{CameraClearFlags::SolidColor, true, 0}, Case{CameraClearFlags::Skybox, true, 0},
                          Case{CameraClearFlags::Depth, true, 1}, Case{CameraClearFlags::SolidColor, false, 1}}) {
        later->ClearFlags = k.clear;
        go->SetActive(k.active);
        EXPECT_EQ(Build().size(), k.batches) << static_cast<int>(k.clear) << " " << k.active;
    }
}

TEST_F(WorldCanvasTest, ItsTextsAreLaidOutAtTheSizeTheyShow) {
    Canvas* c = WorldCanvas("Sign", {0, 0, 0}, true);
    Canvas::ForceUpdateCanvases();
    const float atTwenty = c->scaleFactor();
    // A canvas unit is 1/100 of a unit, 20 units from a camera 1920 pixels high with a 60
    // degree view: about 0.83 pixels, stepped by quarter octaves.
    EXPECT_NEAR(atTwenty, 0.84f, 0.05f);
    c->transform()->SetPosition({0, 10, 0});
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(c->scaleFactor() / atTwenty, 2.0f, 0.01f);
}

}  // namespace
