/*
 * Inspects the batches of vertices that the interface renderer produces, mostly without a graphics
 * device. A test places coloured panels, calls the fixture's Build and identifies each panel by
 * its vertex colour: the front of a batch is drawn first and its back last. Between them the tests
 * cover how graphics are joined into batches, fading, clipping, sorting order and what is left
 * undrawn. One test also installs a recording device and runs a frame, to see the interface reach
 * the render pass.
 */
#include <gtest/gtest.h>

#include "engine/render/NullRenderDevice.h"
#include "engine/render/Render.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiRenderer.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class RendererTest : public pf::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    std::vector<UiBatch> Build() {
        UiRenderer::Build();
        int n = 0;
        const auto& all = UiRenderer::Batches(n);
        // The renderer reports separately how many entries count, so only the first n are taken.
        // They are copied, which keeps a result unchanged when Build is called again.
        return std::vector<UiBatch>(all.begin(), all.begin() + n);
    }
    Canvas* canvas = nullptr;
};

TEST_F(RendererTest, GraphicsSharingATextureDrawInOneBatchInHierarchyOrder) {
    Panel("A", canvas, {0, 0}, {10, 10}, Color::Red());
    Panel("B", canvas, {20, 0}, {10, 10}, Color::Green());
    Panel("C", canvas, {40, 0}, {10, 10}, Color::Blue());
    auto batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    // Three panels at two triangles each make 3 * 6 = 18 indices.
    ASSERT_EQ(batches[0].Indices.size(), 18u);
    // Red first, blue last: later siblings draw on top.
    EXPECT_EQ(batches[0].Vertices.front().Col, Color32(255, 0, 0, 255));
    EXPECT_EQ(batches[0].Vertices.back().Col, Color32(0, 0, 255, 255));
}

struct TextureRunCase {
    const char* name;
    // A covers x from -5 to 5 and C from 35 to 45. Centred on 20, a width of 10 covers 15 to 25
    // and touches neither, while 70 covers -15 to 55 and overlaps both.
    float middleWidth;  // the textured panel between the two plain ones
    size_t batches;
};

TEST_F(RendererTest, AGraphicOverlappingNothingOfAnotherTextureJoinsItsTexturesRun) {
    // Four pixels of four bytes each, all opaque white.
    auto tex = std::make_shared<Texture>(2, 2, std::vector<std::uint8_t>(16, 255));
    for (const TextureRunCase& c : {TextureRunCase{"apart: the plain ones draw together", 10, 2},
                                    TextureRunCase{"over both: drawn between them", 70, 3}}) {
        Panel("A", canvas, {0, 0}, {10, 10}, Color::Red());
        Image* mid = Panel("B", canvas, {20, 0}, {c.middleWidth, 10}, Color::Green());
        mid->Sprite = Sprite::Create(tex);
        Panel("C", canvas, {40, 0}, {10, 10}, Color::Blue());
        auto batches = Build();
        // Apart, A and C share one batch and B has its own. When B overlaps both, C cannot be
        // drawn along with A without ending up beneath B, so there are three.
        ASSERT_EQ(batches.size(), c.batches) << c.name;
        EXPECT_EQ(UiRenderer::LastFrame().Batches, static_cast<int>(c.batches)) << c.name;
        EXPECT_EQ(batches.front().Vertices.front().Col, Color32(255, 0, 0, 255)) << c.name;
        if (c.batches == 3) {
            // Overlapping both, the textured panel still draws over red and under blue.
            EXPECT_EQ(batches[1].Tex, tex.get());
            EXPECT_EQ(batches[2].Vertices.back().Col, Color32(0, 0, 255, 255));
        }
        // A copy, since destroying the children changes the canvas's list. The canvas must be
        // empty again before the next case counts its batches.
        const std::vector<Transform*> made = canvas->transform()->Children();
        for (Transform* child : made) Object::DestroyImmediate(child->gameObject());
    }
}

TEST_F(RendererTest, GroupsFadeAndMasksClip) {
    RectTransform* faded = Element("Faded", canvas, {0, 0}, {100, 100});
    faded->gameObject()->AddComponent<CanvasGroup>()->Alpha = 0.5f;
    Panel("Inside", faded, {0, 0}, {10, 10}, Color::White());
    auto batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    // Half of 255 is 127.5, which is rounded up.
    EXPECT_EQ(batches[0].Vertices[0].Col.a, 128);
    // A group at alpha 0 is not drawn at all.
    faded->gameObject()->GetComponent<CanvasGroup>()->Alpha = 0;
    EXPECT_TRUE(Build().empty());
    Object::DestroyImmediate(faded->gameObject());

    // Half of this panel hangs out of the mask: what is drawn stops at the mask's edge.
    Image* view = Panel("View", canvas, {0, 0}, {100, 100});
    view->gameObject()->AddComponent<Mask>()->ShowMaskGraphic = false;
    Panel("Row", view, {50, 0}, {100, 20}, Color::Red());
    batches = Build();
    ASSERT_EQ(batches.size(), 1u);
    // Starting values beyond any position on the screen, so the first vertex replaces both.
    float right = -1e9f, left = 1e9f;
    for (auto& v : batches[0].Vertices) {
        right = std::max(right, v.Position.x);
        left = std::min(left, v.Position.x);
        EXPECT_EQ(v.Col, Color32(255, 0, 0, 255));  // the mask's own graphic is hidden
    }
    float s = canvas->scaleFactor();
    // The view covers -50 to 50 units around the centre and the row 0 to 100, so 0 to 50 is left.
    // The canvas's centre is at pixel 540, and s turns units into pixels.
    EXPECT_NEAR(right, 540 + 50 * s, 0.01f);
    EXPECT_NEAR(left, 540, 0.01f);
}

TEST_F(RendererTest, CanvasesDrawFromTheLowestSortingOrderUpAfterTheCameras) {
    Canvas* top = MakeCanvas("Top", 10);
    // The panel that should end up on top is made first, so the order in which the panels are made
    // cannot produce the expected result.
    Panel("OnTop", top, {0, 0}, {10, 10}, Color::Green());
    Panel("Below", canvas, {0, 0}, {10, 10}, Color::Red());
    auto batches = Build();
    // Panels from different canvases still share a batch when their texture is the same.
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].Vertices.front().Col, Color32(255, 0, 0, 255));
    EXPECT_EQ(batches[0].Vertices.back().Col, Color32(0, 255, 0, 255));

    // Through the render pass: the interface's draw comes after the frame's own.
    class Recorder : public NullRenderDevice {
    public:
        // One entry for each draw call, true when it is both transparent and unlit. Comparing the
        // whole list therefore checks the number of draws too.
        std::vector<bool> transparent;

    protected:
        void DoDrawVertices(const std::vector<Vertex>&, const std::vector<std::uint32_t>&, const Matrix4x4&,
                            const DrawState& s) override {
            transparent.push_back(s.Transparent && s.Shader == ShaderKind::Unlit);
        }
    } device;
    Render::Install(&device);
    Step(1);
    EXPECT_EQ(device.transparent, std::vector<bool>{true});
    EXPECT_EQ(Render::LastFrame().DrawCalls, 1);
    // The device is a local object, so it has to be uninstalled before the test returns and the
    // pointer is left dangling.
    Render::Install(nullptr);
}

TEST_F(RendererTest, ADisabledCanvasOrInactiveBranchDrawsNothing) {
    Canvas* nested = Element("Nested", canvas, {0, 0}, {10, 10})->gameObject()->AddComponent<Canvas>();
    Panel("InNested", nested, {0, 0}, {10, 10});
    EXPECT_EQ(Build().size(), 1u);
    nested->SetEnabled(false);
    EXPECT_TRUE(Build().empty());
    // Enabled again first, so that the last check depends on the inactive object alone.
    nested->SetEnabled(true);
    nested->gameObject()->SetActive(false);
    EXPECT_TRUE(Build().empty());
}

}  // namespace
