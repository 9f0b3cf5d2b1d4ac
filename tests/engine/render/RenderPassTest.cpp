/*
 * Builds small scenes, renders single frames and checks what reached the device: how many draw
 * calls, in which order and with which colours. Most checks read the counters in Render::LastFrame
 * or the draws recorded by the fixture's Device, so a frame must be rendered after a change before
 * its effect can be read. Batching is watched through Render::Batcher. The resource tests write
 * their own files to a temporary folder, point Resources at it and put the old root back at the
 * end.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatcher.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// The camera stands at height 20 and looks down by 15 degrees, so the middle of its view meets the
// ground at about z 15 (20 / tan 15 is 75 units ahead of z -60). The boxes share one mesh and,
// mostly, the red and green materials, which is what allows static ones to be merged.
class RenderPassTest : public pf::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition({0, 20, -60});
        go->transform()->SetEulerAngles({15, 0, 0});
        cam = go->AddComponent<Camera>();
        cam->FarClipPlane = 500;
    }
    // Pass the same material pointer to put boxes in one group; a copy with equal colours would be
    // a different material.
    MeshRenderer* Box(const Vector3& pos, std::shared_ptr<Material> mat, bool isStatic) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->SharedMesh = box;
        auto* r = go->AddComponent<MeshRenderer>();
        r->SharedMaterial = std::move(mat);
        r->Static = isStatic;
        return r;
    }
    // Renders exactly one frame and returns that frame's count, so each call also brings batches
    // up to date with earlier changes.
    int DrawCallsOfAFrame() {
        Render::RenderFrame();
        return Render::LastFrame().DrawCalls;
    }
    Camera* cam = nullptr;
    std::shared_ptr<Mesh> box = MeshBuilder::Box(Vector3::One());
    std::shared_ptr<Material> red = std::make_shared<Material>("Red");
    std::shared_ptr<Material> green = std::make_shared<Material>("Green");
};

TEST_F(RenderPassTest, StaticObjectsOfOneMaterialDrawTogether) {
    // Twenty columns and fifteen rows, 150 boxes of each colour, alternating so that neighbours
    // differ in material.
    for (int i = 0; i < 300; ++i) Box({static_cast<float>(i % 20) * 2 - 20, 0, static_cast<float>(i / 20) * 2}, i % 2 ? red : green, true);
    EXPECT_EQ(DrawCallsOfAFrame(), 2);
    EXPECT_EQ(Render::LastFrame().BatchedRenderers, 300);
    // The same boxes left dynamic cost one call each.
    for (MeshRenderer* r : MeshRenderer::All()) r->Static = false;
    // The full 300 also shows that each box is inside the view, since a culled one would be
    // missing from the count.
    EXPECT_EQ(DrawCallsOfAFrame(), 300);
}

TEST_F(RenderPassTest, BatchesFollowChangesOfTheirMembers) {
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 10; ++i) boxes.push_back(Box({static_cast<float>(i) * 2, 0, 0}, red, true));
    EXPECT_EQ(DrawCallsOfAFrame(), 1);
    // The rebuild counter runs on from frame to frame, so later checks compare against this value
    // rather than zero.
    int rebuilds = Render::Batcher().Rebuilds();
    EXPECT_EQ(DrawCallsOfAFrame(), 1);
    EXPECT_EQ(Render::Batcher().Rebuilds(), rebuilds) << "an unchanged set is not rebuilt";

    // A per-object colour takes one box out of the batch.
    MaterialPropertyBlock block;
    // A batch is drawn with one colour, so a box with its own can't stay in it: nine boxes in the
    // batch and one alone make two calls.
    block.SetColor("_Color", Color::Blue());
    boxes[3]->SetPropertyBlock(block);
    EXPECT_EQ(DrawCallsOfAFrame(), 2);
    // Setting an empty block takes the override away, and the box may rejoin the others.
    boxes[3]->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_EQ(DrawCallsOfAFrame(), 1);

    // Moving a member rebuilds the batch where the box now is.
    boxes[0]->transform()->SetPosition({0, 100, 0});
    Render::RenderFrame();
    // Greater rather than one more, because box 3 leaving and returning may have caused rebuilds
    // as well.
    EXPECT_GT(Render::Batcher().Rebuilds(), rebuilds);
    // Red is the one material in use, so the batch at index 0 is the one holding the moved box.
    // Its top is 100 plus half a unit.
    EXPECT_NEAR(Render::Batcher().Batches()[0]->WorldBounds.Max().y, 100.5f, 1e-4f);

    // Hidden and destroyed members leave it.
    boxes[1]->gameObject()->SetActive(false);
    // Three ways of leaving: inactive object, disabled renderer and destroyed object. Ten members
    // less three leaves seven.
    boxes[2]->SetEnabled(false);
    Object::DestroyImmediate(boxes[4]->gameObject());
    Render::RenderFrame();
    EXPECT_EQ(Render::LastFrame().BatchedRenderers, 7);
}

TEST_F(RenderPassTest, CullingByFrustumAndLayer) {
    Box({0, 0, 0}, red, false);
    Box({0, 0, -200}, red, false);            // behind the camera
    MeshRenderer* far = Box({0, 0, 800}, red, false);  // beyond the far plane
    MeshRenderer* layered = Box({2, 0, 0}, red, false);
    layered->gameObject()->SetLayer(7);
    // All layer bits except bit 7, so the layered box is left out although it is in view.
    cam->CullingMask = LayerMask(~(1u << 7));
    // Only the first box passes: the others are behind the camera, past the far plane of 500 or on
    // the masked layer.
    EXPECT_EQ(DrawCallsOfAFrame(), 1);
    cam->FarClipPlane = 1000;
    cam->CullingMask = LayerMask::Everything();
    // With both limits lifted, the far box and the layered one join in. The box behind the camera
    // stays out whatever the far plane or mask.
    EXPECT_EQ(DrawCallsOfAFrame(), 3);
    far->SetEnabled(false);
    EXPECT_EQ(DrawCallsOfAFrame(), 2);
}

TEST_F(RenderPassTest, SharedMaterialRecoloursEveryUserAndBlocksOverrideOne) {
    MeshRenderer* a = Box({0, 0, 0}, red, false);
    MeshRenderer* b = Box({3, 0, 0}, red, false);
    red->SetColor("_Color", Color(1, 0, 0, 1));
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color(0, 0, 1, 1));
    b->SetPropertyBlock(block);
    Render::RenderFrame();
    ASSERT_EQ(Device.Draws.size(), 2u);
    std::vector<Color> tints;
    for (auto& d : Device.Draws) tints.push_back(d.State.Tint);
    // The order of two opaque draws isn't part of this test, so each colour is looked for anywhere
    // in the list.
    EXPECT_NE(std::find(tints.begin(), tints.end(), Color(1, 0, 0, 1)), tints.end());
    EXPECT_NE(std::find(tints.begin(), tints.end(), Color(0, 0, 1, 1)), tints.end());

    // Changing the shared material reaches a but not b's own colour.
    red->SetColor("_Color", Color(0, 1, 0, 1));
    red->SetColor("_EmissionColor", Color(0.5f, 0.5f, 0, 1));
    Render::RenderFrame();
    for (auto& d : Device.Draws) {
        // Relies on Draws holding just the latest frame: a red entry left over from the first
        // would fail here.
        EXPECT_TRUE(d.State.Tint == Color(0, 1, 0, 1) || d.State.Tint == Color(0, 0, 1, 1));
        EXPECT_EQ(d.State.Emission, Color(0.5f, 0.5f, 0, 1)) << "the block does not set emission";
    }
    MaterialPropertyBlock read;
    // The block is copied into the caller's object, and still holds b's blue after the material
    // turned green.
    b->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), Color(0, 0, 1, 1));
    // A name the material doesn't have reads as clear instead of failing.
    EXPECT_EQ(a->SharedMaterial->GetColor("_Missing"), Color::Clear());
}

TEST_F(RenderPassTest, TransparentDrawsAfterOpaqueFromFarToNear) {
    // The green channel doubles as a label, so the recorded tint tells which glass box was drawn.
    auto tinted = [](float g) {
        auto m = std::make_shared<Material>("Glass");
        m->Transparent = true;
        m->SetColor("_Color", Color(1, g, 1, 0.5f));
        return m;
    };
    // Created in neither depth order, with the opaque box second, so the expected order can't come
    // from creation order.
    Box({0, 0, 10}, tinted(0.1f), false);   // near
    Box({0, 0, 0}, red, false);             // opaque
    Box({0, 0, 80}, tinted(0.8f), false);   // far
    Box({0, 0, 40}, tinted(0.4f), false);   // middle
    Render::RenderFrame();
    ASSERT_EQ(Device.Draws.size(), 4u);
    // Opaque goes first, then glass at z 80, 40 and 10. Blending mixes a surface with what is
    // already drawn behind it, so the far ones must be there before the near.
    EXPECT_FALSE(Device.Draws[0].State.Transparent);
    EXPECT_FLOAT_EQ(Device.Draws[1].State.Tint.g, 0.8f);
    EXPECT_FLOAT_EQ(Device.Draws[2].State.Tint.g, 0.4f);
    EXPECT_FLOAT_EQ(Device.Draws[3].State.Tint.g, 0.1f);
}

TEST_F(RenderPassTest, CamerasDrawByDepthWithTheirOwnMasks) {
    Box({0, 0, 0}, red, false);
    GameObject* uiGo = GameObject::Create("UiCamera");
    uiGo->transform()->SetPosition({0, 0, -10});
    auto* second = uiGo->AddComponent<Camera>();
    second->Depth = 1;
    // Clears depth but not colour, so the second camera draws over the first one's picture.
    second->ClearFlags = CameraClearFlags::Depth;
    // One box seen by two cameras costs two calls, as each camera makes its own pass.
    EXPECT_EQ(DrawCallsOfAFrame(), 2);  // both cameras see the box
    second->CullingMask = LayerMask::Nothing();
    EXPECT_EQ(DrawCallsOfAFrame(), 1);
    // A camera whose mask lets nothing through draws nothing but is still counted.
    EXPECT_EQ(Render::LastFrame().Cameras, 2);
}

TEST_F(RenderPassTest, MaterialsAndSpritesComeFromResourcesByPath) {
    namespace fs = std::filesystem;
    fs::path root = TempDir() / "data";
    fs::create_directories(root / "Materials");
    std::ofstream(root / "Materials" / "Ground.json")
        << R"({"Shader": "Lit", "Colors": {"_Color": "#7FB24CFF", "_ShoreColor": "#102030FF"}, "Floats": {"_Foam": 0.25}})";
    fs::create_directories(root / "sprites");
    const std::uint8_t coin[2 * 1 * 4] = {255, 200, 0, 255, 255, 200, 0, 0};
    // The last argument is the row length in bytes: 2 pixels of 4 bytes.
    ASSERT_TRUE(stbi_write_png((root / "sprites" / "coin.png").string().c_str(), 2, 1, 4, coin, 8));
    // The root is shared by the whole process, so it is remembered here and restored at the end.
    std::string oldRoot = Resources::Root();
    Resources::SetRoot(root.string());

    auto mat = Resources::Load<Material>("Materials/Ground");
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat, Resources::Load<Material>("Materials/Ground")) << "one shared instance per path";
    // The hex pairs 7F, B2 and 4C are 127, 178 and 76. Compared as bytes, which avoids rounding
    // differences in the float colour.
    EXPECT_EQ(Color32(mat->GetColor("_Color")), Color32(127, 178, 76, 255));
    EXPECT_TRUE(mat->HasColor("_ShoreColor"));
    EXPECT_FLOAT_EQ(mat->GetFloat("_Foam"), 0.25f);

    // Scene data names the material by path; two objects share it.
    Json node = Json::parse(R"({"name": "Field", "children": [
        {"name": "A", "components": [{"type": "Engine.MeshFilter", "Shape": {"Kind": "Box"}},
                                     {"type": "Engine.MeshRenderer", "Material": "Materials/Ground", "Static": true}]},
        {"name": "B", "components": [{"type": "Engine.MeshFilter", "Shape": {"Kind": "Sphere", "Radius": 2}},
                                     {"type": "Engine.MeshRenderer", "Material": "Materials/Ground"}]}]})");
    GameObject* field = SceneFile::Build(node, nullptr, "test");
    ASSERT_TRUE(field);
    // The count belongs to the latest Build, so it is read before another node is built.
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
    auto* a = field->transform()->Find("A")->gameObject()->GetComponent<MeshRenderer>();
    auto* b = field->transform()->Find("B")->gameObject()->GetComponent<MeshRenderer>();
    ASSERT_TRUE(a && b);
    // Pointer equality: the scene's objects use the instance loaded above, so recolouring it would
    // reach both.
    EXPECT_EQ(a->SharedMaterial, mat);
    EXPECT_EQ(b->SharedMaterial, mat);
    EXPECT_TRUE(a->Static);
    ASSERT_TRUE(b->GetMesh());
    // A sphere of radius 2 is 4 across, which shows that the shape's own settings were read and
    // not just its kind.
    EXPECT_NEAR(b->GetMesh()->GetBounds().Size().x, 4.0f, 1e-4f);

    // A sprite is the whole picture at 100 pixels a unit; scene data names it by path too.
    auto sprite = Resources::Load<Sprite>("sprites/coin");
    ASSERT_TRUE(sprite && sprite->Tex);
    EXPECT_EQ(sprite->Tex->GetPixel(0, 0), Color32(255, 200, 0, 255));
    // Two pixels at 100 a unit give 0.02.
    EXPECT_NEAR(sprite->Size().x, 0.02f, 1e-6f);
    Json signNode = Json::parse(R"({"name": "Sign", "components": [
        {"type": "Engine.SpriteRenderer", "Sprite": "sprites/coin", "Color": "#FF000080", "SortingOrder": 3}]})");
    auto* sign = SceneFile::Build(signNode, nullptr, "test")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->Sprite, sprite);
    EXPECT_EQ(sign->SortingOrder, 3);
    // The last hex pair, 80, is alpha: 128 of 255.
    EXPECT_NEAR(sign->Color.a, 128.0f / 255.0f, 1e-6f);

    {
        ScopedLogCapture log;
        Json bad = Json::parse(R"({"name": "Bad", "components": [{"type": "Engine.MeshRenderer", "Material": "Materials/None"}]})");
        SceneFile::Build(bad, nullptr, "test");
        // A material path that leads to no file counts as a problem of the build, so a wrong name
        // in scene data doesn't pass silently.
        EXPECT_GT(SceneFile::LastProblemCount(), 0);
    }
    // Unloaded before the root changes back: resources are shared by path, and one from the
    // temporary folder could otherwise answer for the same path later.
    Resources::UnloadAll();
    Resources::SetRoot(oldRoot);
}

}  // namespace

namespace {

TEST_F(RenderPassTest, SpritesWithoutAPictureOfTheirOwnAreRectanglesOfTheirFoldersSheet) {
    namespace fs = std::filesystem;
    fs::path root = TempDir() / "data";
    fs::create_directories(root / "Icons");
    // Four pixels in a row: red, green, blue, white.
    const std::uint8_t sheet[4 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // One row of 4 pixels, so 16 bytes a row.
    ASSERT_TRUE(stbi_write_png((root / "Icons" / "sheet.png").string().c_str(), 4, 1, 4, sheet, 16));
    // A rect is x, y, width and height in pixels: Wheat covers the green and blue pixels, Coin the
    // white one. Bad has two numbers instead of four and must be refused.
    std::ofstream(root / "Icons" / "sheet.json")
        << R"({"sprites": {"Wheat": {"rect": [1, 0, 2, 1]}, "Coin": {"rect": [3, 0, 1, 1], "pivot": [0, 1]},
                           "Bad": {"rect": [3, 0]}}})";
    const std::uint8_t own[4] = {10, 20, 30, 255};
    ASSERT_TRUE(stbi_write_png((root / "Icons" / "Diamond.png").string().c_str(), 1, 1, 4, own, 4));
    std::string oldRoot = Resources::Root();
    Resources::SetRoot(root.string());

    // No Wheat.png exists, so the name is looked up in the sheet of the same folder.
    auto wheat = Resources::Load<Sprite>("Icons/Wheat");
    auto coin = Resources::Load<Sprite>("Icons/Coin");
    ASSERT_TRUE(wheat && coin);
    EXPECT_EQ(wheat->Tex, coin->Tex);  // one texture: drawn in one run
    EXPECT_EQ(wheat->TextureRect, Rect(1, 0, 2, 1));
    // Pixel x 1 of the sheet is the green one, so the rectangle counts from the picture's left
    // edge.
    EXPECT_EQ(wheat->Tex->GetPixel(static_cast<int>(wheat->TextureRect.x), 0), Color32(0, 255, 0, 255));
    EXPECT_EQ(coin->Pivot, Vector2(0, 1));
    // Wheat's entry gives no pivot and gets the centre.
    EXPECT_EQ(wheat->Pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(wheat->Name, "Icons/Wheat");
    // A picture of its own wins over the sheet.
    auto diamond = Resources::Load<Sprite>("Icons/Diamond");
    ASSERT_TRUE(diamond);
    // Diamond has its own file and no entry in the sheet, so its texture must be another one.
    EXPECT_NE(diamond->Tex, wheat->Tex);
    {
        ScopedLogCapture log;
        EXPECT_FALSE(Resources::Load<Sprite>("Icons/Nothing"));
        EXPECT_FALSE(Resources::Load<Sprite>("Icons/Bad"));
        EXPECT_FALSE(Resources::Load<Sprite>("Elsewhere/Wheat"));
        // One warning for each failed load: a name the sheet lacks, an entry with a short rect,
        // and a folder with no sheet. The last shows that a sheet serves its own folder alone,
        // since Wheat does exist under Icons.
        EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    }
    Resources::UnloadAll();
    Resources::SetRoot(oldRoot);
}

}  // namespace
