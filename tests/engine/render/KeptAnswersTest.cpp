// What cameras and renderers keep between questions (view matrices, view volumes, world
// bounds) answers exactly as a fresh camera and box would after any change, and the headless
// device draws nothing while those answers stay the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Loop.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatcher.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// The camera sits under a rig and the box under a parcel, so a test can change an object's world
// placement without touching its own transform. A kept answer that watched only the object's local
// values would go stale when a parent moves.
class KeptAnswersTest : public pf::test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        camRoot = GameObject::Create("Rig")->transform();
        cam = GameObject::Create("Camera", camRoot)->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 2, -12});
        boxRoot = GameObject::Create("Parcel")->transform();
        GameObject* go = GameObject::Create("Box", boxRoot);
        go->AddComponent<MeshFilter>()->SharedMesh = MeshBuilder::Box(Vector3::One());
        box = go->AddComponent<MeshRenderer>();
    }

    // A camera made now with the same settings and world placement.
    Camera* Twin() {
        // The twin is made at the scene root, so the world placement copied into it already
        // includes whatever the rig did. Being new, it has no earlier answers to fall back on.
        GameObject* go = GameObject::Create("Twin");
        go->transform()->SetPositionAndRotation(cam->transform()->Position(), cam->transform()->Rotation());
        auto* t = go->AddComponent<Camera>();
        t->FieldOfView = cam->FieldOfView;
        t->NearClipPlane = cam->NearClipPlane;
        t->FarClipPlane = cam->FarClipPlane;
        t->Orthographic = cam->Orthographic;
        t->OrthographicSize = cam->OrthographicSize;
        t->SetEnabled(false);  // asked directly, never counted among the cameras
        return t;
    }

    // Everything the game may ask, asked of the kept camera and box and of fresh ones.
    void ExpectFreshAnswers(const std::string& what) {
        SCOPED_TRACE(what);
        Camera* twin = Twin();
        const Mesh* mesh = box->GetMesh();
        // Worked out from the mesh and the current matrix, without going through the renderer, so
        // it can't share a stale value with WorldBounds.
        Bounds fresh = TransformBounds(mesh->GetBounds(), box->transform()->LocalToWorldMatrix());
        Bounds kept = box->WorldBounds();
        EXPECT_EQ(kept.center, fresh.center);
        EXPECT_EQ(kept.extents, fresh.extents);
        // Exact equality is meant here: a kept answer has to be the same number, not merely a
        // close one.
        for (const Vector3& p : {Vector3(0, 0, 0), Vector3(3, -1, 4), Vector3(-20, 5, 60)}) {
            EXPECT_EQ(cam->WorldToScreenPoint(p), twin->WorldToScreenPoint(p));
            EXPECT_EQ(cam->IsVisible(p), twin->IsVisible(p));
        }
        EXPECT_EQ(cam->ScreenPointToRay({100, 200, 0}).direction, twin->ScreenPointToRay({100, 200, 0}).direction);
        EXPECT_EQ(cam->ProjectionMatrix(), twin->ProjectionMatrix());
        EXPECT_EQ(cam->WorldToCameraMatrix(), twin->WorldToCameraMatrix());
        const Frustum a = cam->GetFrustum(), b = twin->GetFrustum();
        for (size_t i = 0; i < a.Planes.size(); ++i) {
            EXPECT_EQ(a.Planes[i].normal, b.Planes[i].normal) << "plane " << i;
            EXPECT_EQ(a.Planes[i].distance, b.Planes[i].distance) << "plane " << i;
        }
        EXPECT_EQ(cam->IsVisible(fresh), twin->IsVisible(fresh));
        // Joins both kept values, the camera's view volume and the box's world bounds. The
        // disabled twin has no say in the box's answer, but its own volume can still be asked
        // about the fresh bounds.
        EXPECT_EQ(box->IsVisible(), twin->IsVisible(fresh));
        // Destroyed at once because this helper runs 33 times in the test below: once at the start
        // and twice for each of 16 changes.
        Object::DestroyImmediate(twin->gameObject());
    }

    Transform* camRoot = nullptr;
    Transform* boxRoot = nullptr;
    Camera* cam = nullptr;
    MeshRenderer* box = nullptr;
};

// The changes pile up: each one starts from the state the previous one left, so their order is
// part of the test.
TEST_F(KeptAnswersTest, EveryChangeIsSeenByTheNextQuestion) {
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Declared outside the list because the lambda captures it by reference and runs later, in the
    // loop.
    auto otherMesh = MeshBuilder::Box({4, 1, 9});
    const std::vector<Change> changes = {
        {"the camera moves", [&] { cam->transform()->SetPosition({30, 2, -12}); }},
        {"the camera turns", [&] { cam->transform()->SetEulerAngles({0, 180, 0}); }},
        {"the camera's rig moves", [&] { camRoot->SetPosition({-28, 0, 5}); }},
        {"the rig turns it back", [&] { camRoot->SetEulerAngles({0, 180, 0}); }},
        {"the field of view narrows", [&] { cam->FieldOfView = 5; }},
        {"the far plane comes close", [&] { cam->FarClipPlane = 2; }},
        {"the near plane goes far", [&] {
             // The step before left the far plane at 2, so it goes out to 1000 first; a near plane
             // of 40 would otherwise lie behind the far one.
             cam->FarClipPlane = 1000;
             cam->NearClipPlane = 40;
         }},
        {"the camera turns orthographic", [&] {
             // Undoes the near plane of 40 from the step before, so that the orthographic view
             // starts close to the camera again.
             cam->NearClipPlane = 0.3f;
             cam->Orthographic = true;
         }},
        {"its size shrinks", [&] { cam->OrthographicSize = 0.2f; }},
        {"the screen turns", [&] { Screen::SetResolution(300, 900); }},
        {"the box moves", [&] { box->transform()->SetPosition({0, 0, 200}); }},
        {"its parcel moves", [&] { boxRoot->SetPosition({-5, 0, -30}); }},
        {"its parcel grows", [&] { boxRoot->SetLocalScale({40, 40, 40}); }},
        {"the mesh is edited", [&] {
             // Edits a copy of the vertices and hands it back to the same mesh object. The
             // renderer's mesh pointer stays as it was, so the change can't be noticed by
             // comparing pointers. The box's half size goes from 0.5 to 0.005, or 0.2 in the world
             // under the parcel's scale of 40.
             auto verts = box->GetComponent<MeshFilter>()->GetMesh()->Vertices();
             for (auto& v : verts) v = v * 0.01f;
             box->GetComponent<MeshFilter>()->GetMesh()->SetVertices(verts);
         }},
        {"another mesh is put in", [&] { box->GetComponent<MeshFilter>()->SharedMesh = otherMesh; }},
        {"the box changes parcel", [&] { box->transform()->SetParent(camRoot, false); }},
    };
    // Asking before any change fills whatever is kept, so the first change already has something
    // to make stale.
    ExpectFreshAnswers("at the start");
    for (const Change& c : changes) {
        // The first check comes straight after the change, with no frame between, so a refresh
        // done while drawing would be too late to pass it. The second check catches a frame that
        // stores a wrong answer.
        c.apply();
        ExpectFreshAnswers(c.what);
        Step();  // and again after a frame has drawn
        ExpectFreshAnswers(std::string(c.what) + ", a frame later");
    }
}

// A headless device that would record anything it were given.
class HeadlessRecorder : public NullRenderDevice {
public:
    // Discard mode goes to the base class, while the overrides below count what still reaches
    // them. A count of zero therefore means the calls were dropped before the drawing hooks.
    HeadlessRecorder() : NullRenderDevice(Mode::Discard) {}
    int Draws = 0;

protected:
    void DoDrawMesh(const Mesh&, const Matrix4x4&, const DrawState&) override { ++Draws; }
    void DoDrawVertices(const std::vector<Vertex>&, const std::vector<std::uint32_t>&, const Matrix4x4&,
                        const DrawState&) override {
        ++Draws;
    }
};

TEST_F(KeptAnswersTest, TheHeadlessDeviceDrawsNothingAndVisibilityIsUnchanged) {
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = GameObject::Create("Static");
        // Spreads the boxes over x from -40 to 37 and over three rows at z 0, 30 and 60, so that
        // the camera sees some and misses others.
        go->transform()->SetPosition({static_cast<float>(i) * 7 - 40, 0, static_cast<float>(i % 3) * 30});
        go->AddComponent<MeshFilter>()->SharedMesh = box->GetMesh() ? box->GetComponent<MeshFilter>()->SharedMesh : nullptr;
        auto* r = go->AddComponent<MeshRenderer>();
        // Even indices are static, which gives six boxes to batch and six to draw singly.
        r->Static = i % 2 == 0;
        boxes.push_back(r);
    }
    auto visibility = [&] {
        std::vector<bool> v;
        for (MeshRenderer* r : boxes) v.push_back(r->IsVisible());
        return v;
    };
    Step();
    // Without real draws and batches on the recording device first, the zeros expected below would
    // prove nothing.
    ASSERT_GT(Render::LastFrame().DrawCalls, 0);
    ASSERT_GT(Render::Batcher().Batches().size(), 0u);
    const auto drawn = visibility();
    // Both answers must occur, or comparing the lists later could pass with a constant result.
    ASSERT_NE(std::count(drawn.begin(), drawn.end(), true), 0);
    ASSERT_NE(std::count(drawn.begin(), drawn.end(), false), 0);

    HeadlessRecorder headless;
    // The renderer is given the address of a local, so the fixture's device is installed again
    // below, before this one goes out of scope.
    Render::Install(&headless);
    Step(3);
    EXPECT_EQ(headless.Draws, 0);
    EXPECT_EQ(Render::LastFrame().DrawCalls, 0);
    EXPECT_TRUE(Render::Batcher().Batches().empty()) << "nothing is kept for a device that draws nothing";
    EXPECT_EQ(visibility(), drawn);
    // Turning the camera while headless shows that visibility is still worked out afresh and is
    // not just the last answer from the drawing device.
    cam->transform()->SetEulerAngles({0, 90, 0});
    Step();
    const auto turned = visibility();
    EXPECT_NE(turned, drawn);

    // Back on a device that draws: the batches are there in its first frame, and both agree.
    Render::Install(&Device);
    Step();
    EXPECT_GT(Render::Batcher().Batches().size(), 0u);
    EXPECT_EQ(visibility(), turned);
}

TEST_F(KeptAnswersTest, AChangeRebuildsOnlyItsOwnGroupAndLateStaticsJoin) {
    auto red = std::make_shared<Material>("Red"), green = std::make_shared<Material>("Green");
    auto boxAt = [&](float x, std::shared_ptr<Material> m) {
        GameObject* go = GameObject::Create("B");
        // The eight boxes made first stand in one row at x 0 to 7. Only the late one, at x 11,
        // gets z 6.
        go->transform()->SetPosition({x, 0, x > 10 ? 6.0f : 0.0f});
        go->AddComponent<MeshFilter>()->SharedMesh = MeshBuilder::Box(Vector3::One());
        auto* r = go->AddComponent<MeshRenderer>();
        r->SharedMaterial = std::move(m);
        r->Static = true;
        return r;
    };
    std::vector<MeshRenderer*> reds, greens;
    // Red takes x 0, 2, 4, 6 and green 1, 3, 5, 7, so the two groups interleave in space and must
    // be told apart by material.
    for (int i = 0; i < 4; ++i) {
        reds.push_back(boxAt(static_cast<float>(i) * 2, red));
        greens.push_back(boxAt(static_cast<float>(i) * 2 + 1, green));
    }
    // The fixture's own box would add to the draw counts below.
    box->SetEnabled(false);
    Render::RenderFrame();
    auto batchOf = [](const Material* m) -> const StaticBatcher::Batch* {
        for (const auto* b : Render::Batcher().Batches())
            if (b->Mat == m) return b;
        return nullptr;
    };
    // Kept as an identity: finding the same address after a later frame is the sign that this
    // batch was left alone.
    const StaticBatcher::Batch* greenBatch = batchOf(green.get());
    ASSERT_TRUE(greenBatch && batchOf(red.get()));
    EXPECT_EQ(Render::LastFrame().DrawCalls, 2);

    // Only a red member moves. Its half size of 0.5 puts the top of the red batch at 50.5.
    reds[1]->transform()->SetPosition({0, 50, 0});
    Render::RenderFrame();
    EXPECT_EQ(batchOf(green.get()), greenBatch) << "the green boxes did not change";
    EXPECT_NEAR(batchOf(red.get())->WorldBounds.Max().y, 50.5f, 1e-4f);

    // Made static after it was first drawn alone: it joins its group within a frame.
    MeshRenderer* late = boxAt(11, green);
    // boxAt makes it static, so this is undone before any frame sees it. It then costs a draw of
    // its own: two batches and one single make 3.
    late->Static = false;
    Render::RenderFrame();
    EXPECT_EQ(Render::LastFrame().DrawCalls, 3);
    late->Static = true;
    Render::RenderFrame();
    // The counts are read after a second frame, which leaves one frame for the box to move from
    // single drawing into its group.
    Render::RenderFrame();
    EXPECT_EQ(Render::LastFrame().DrawCalls, 2);
    // Four red boxes and five green ones, the late box included.
    EXPECT_EQ(Render::LastFrame().BatchedRenderers, 9);

    // A member destroyed between frames leaves its batch (nothing is left pointing at it).
    Object::DestroyImmediate(greens[0]->gameObject());
    // greens[0] now dangles and isn't read again; the frame has to manage without the destroyed
    // renderer, leaving 9 - 1 = 8.
    Render::RenderFrame();
    EXPECT_EQ(Render::LastFrame().BatchedRenderers, 8);
}

}  // namespace
