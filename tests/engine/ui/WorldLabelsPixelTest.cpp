// Labels that belong to the picture of the world (a canvas hanging in the world, a canvas seen
// through the camera, and a layer of the screen's canvas seen through the camera) drawn by the
// OpenGL device and read back: under every screen canvas whatever their sorting order or place
// among the siblings, hidden under a later camera that clears the screen, and never taking a
// press meant for the screen's canvas above them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Render.h"
#include "engine/window/Window.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/FramePixels.h"
#include "tests/support/OffscreenWindow.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

const Color32 kGreen(0, 200, 0, 255), kRed(220, 0, 0, 255), kBlue(0, 0, 220, 255), kYellow(230, 230, 0, 255),
    kGrey(128, 128, 128, 255), kBlack(0, 0, 0, 255);

Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

class WorldLabelsPixelTest : public pf::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        if (!pf::test::OpenOffscreenWindow(kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL context can be made on this machine; the pixel checks did not run";
        SetScreen(kWidth, kHeight);
        // The world's camera, straight down from 20 units up, on black.
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        camera->ClearFlags = CameraClearFlags::SolidColor;
        camera->BackgroundColor = Color::Black();
        go->transform()->SetPositionAndRotation({0, 20, 0}, Quaternion::Euler(90, 0, 0));

        // The screen's canvas: a counter in the middle (a button).
        hud = MakeCanvas("Hud", 0);
        counter = MakeButton("Counter", hud, {0, 0}, {200, 400}, &counterPresses);
        counter->GetComponent<Image>()->Color = ToColor(kGreen);
        // A layer of the same canvas for labels that follow the world, after the counter
        // among its siblings.
        RectTransform* gauges = Element("Gauges", hud, {0, 0}, {0, 0});
        gauges->SetAnchorMin({0, 0});
        gauges->SetAnchorMax({1, 1});
        auto* layer = gauges->gameObject()->AddComponent<Canvas>();
        layer->OverrideSorting = true;
        layer->RenderMode = RenderMode::ScreenSpaceCamera;
        gauge = MakeButton("Gauge", gauges, {150, 0}, {400, 100}, &labelPresses);
        gauge->GetComponent<Image>()->Color = ToColor(kYellow);

        // A merchant's board: its own canvas seen through the camera, sorted above the screen's.
        Canvas* boards = MakeCanvas("Boards", 5);
        boards->RenderMode = RenderMode::ScreenSpaceCamera;
        board = MakeButton("Board", boards, {-150, 0}, {400, 100}, &labelPresses);
        board->GetComponent<Image>()->Color = ToColor(kBlue);

        // A price label hanging in the world, 2 x 1 units, just below the counter's middle.
        RectTransform* sign = RectTransform::Create("Sign");
        sign->SetSizeDelta({200, 100});
        auto* world = sign->gameObject()->AddComponent<Canvas>();
        world->RenderMode = RenderMode::WorldSpace;
        world->FaceCamera = true;
        sign->transform()->SetPosition({0, 0, -2.4f});
        sign->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        price = Panel("Price", world, {0, 0}, {200, 100}, ToColor(kRed))->rectTransform();
        MakeEventSystem();
        Step(2);
    }
    void TearDown() override {
        Window::Close();
        UiTest::TearDown();
        Render::RenderFrame();
    }

    // A rectangle's place on the screen (through the camera for the world's).
    Rect OnScreen(const RectTransform* rt, bool world = false) const {
        Vector3 c[4];
        rt->GetWorldCorners(c);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (Vector3 p : c) {
            if (world) p = camera->WorldToScreenPoint(p);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
    static Rect Common(const Rect& a, const Rect& b) {
        return Rect::MinMaxRect(std::max(a.XMin(), b.XMin()), std::max(a.YMin(), b.YMin()), std::min(a.XMax(), b.XMax()),
                                std::min(a.YMax(), b.YMax()));
    }
    // A point of `label` away from the counter, on its side along the axis (0: x, 1: y).
    static Vector2 Beside(const Rect& label, const Rect& counter, int axis) {
        Vector2 c = label.Center();
        if (axis == 0) c.x = label.XMin() < counter.XMin() ? (label.XMin() + counter.XMin()) * 0.5f
                                                            : (label.XMax() + counter.XMax()) * 0.5f;
        else c.y = label.YMin() < counter.YMin() ? (label.YMin() + counter.YMin()) * 0.5f
                                                  : (label.YMax() + counter.YMax()) * 0.5f;
        return c;
    }
    Color32 At(Vector2 p) {
        if (frame.Empty() && !frame.Read()) ADD_FAILURE() << "no frame";
        return frame.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    static bool Near(Color32 a, Color32 b) {
        return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6;
    }

    Camera* camera = nullptr;
    Canvas* hud = nullptr;
    Button *counter = nullptr, *gauge = nullptr, *board = nullptr;
    RectTransform* price = nullptr;
    int counterPresses = 0, labelPresses = 0;
    pf::test::FramePixels frame;
};

TEST_F(WorldLabelsPixelTest, LabelsOfTheWorldDrawUnderTheScreensCanvasAndShowBesideIt) {
    const Rect counterRect = OnScreen(counter->GetComponent<RectTransform>());
    struct Label {
        const char* what;
        Rect rect;
        int axis;
        Color32 colour;
    };
    const Label labels[] = {
        {"the screen canvas's own layer seen through the camera", OnScreen(gauge->GetComponent<RectTransform>()), 0,
         kYellow},
        {"a canvas seen through the camera, sorted above", OnScreen(board->GetComponent<RectTransform>()), 0, kBlue},
        {"a canvas hanging in the world", OnScreen(price, true), 1, kRed},
    };
    for (const Label& l : labels) {
        SCOPED_TRACE(l.what);
        const Rect both = Common(l.rect, counterRect);
        ASSERT_GT(both.width, 4) << "the label must overlap the counter";
        ASSERT_GT(both.height, 4);
        EXPECT_TRUE(Near(At(both.Center()), kGreen)) << "over the counter: the counter shows";
        EXPECT_TRUE(Near(At(Beside(l.rect, counterRect, l.axis)), l.colour)) << "beside the counter: the label shows";
    }

    // A later camera that clears the screen (the open map) covers the world and its labels;
    // the screen's canvas stays over it.
    GameObject* go = GameObject::Create("Map Camera");
    auto* map = go->AddComponent<Camera>();
    map->Depth = 1;
    map->ClearFlags = CameraClearFlags::SolidColor;
    map->BackgroundColor = ToColor(kGrey);
    go->transform()->SetPositionAndRotation({500, 20, 0}, Quaternion::Euler(90, 0, 0));
    Step(2);
    frame = {};
    for (const Label& l : labels) {
        SCOPED_TRACE(l.what);
        EXPECT_TRUE(Near(At(Beside(l.rect, counterRect, l.axis)), kGrey)) << "hidden under the map";
    }
    EXPECT_TRUE(Near(At(counterRect.Center()), kGreen));
    EXPECT_FALSE(Near(At(counterRect.Center()), kBlack));
}

TEST_F(WorldLabelsPixelTest, APressOverTheScreensCanvasIsItsEvenWhereALabelIsDrawnLaterOrSortedAbove) {
    const Rect counterRect = OnScreen(counter->GetComponent<RectTransform>());
    for (const Button* label : {gauge, board}) {
        const Rect both = Common(OnScreen(label->GetComponent<RectTransform>()), counterRect);
        ASSERT_GT(both.width, 4);
        std::vector<RaycastResult> hits;
        PointerEventData e;
        e.position = both.Center();
        EventSystem::current()->RaycastAll(e, hits);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().gameObject.Get(), counter->gameObject()) << label->gameObject()->Name();
        Tap(both.Center());
    }
    EXPECT_EQ(counterPresses, 2);
    EXPECT_EQ(labelPresses, 0);
    // Where no screen canvas catches it, a label seen through the camera takes the press.
    Tap(Beside(OnScreen(board->GetComponent<RectTransform>()), counterRect, 0));
    EXPECT_EQ(labelPresses, 1);
}

}  // namespace
