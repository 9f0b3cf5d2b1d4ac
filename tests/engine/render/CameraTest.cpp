#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

class CameraTest : public pf::test::RenderTest {
protected:
    Camera* MakeCamera(const Vector3& pos, const Vector3& euler, bool ortho = false) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<Camera>();
        cam->Orthographic = ortho;
        return cam;
    }
    MeshRenderer* MakeBox(const Vector3& pos, int layer = 0) {
        GameObject* go = GameObject::Create("Box");
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->SharedMesh = MeshBuilder::Box(Vector3::One());
        return go->AddComponent<MeshRenderer>();
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(CameraTest, PerspectiveKnownPoints) {
    // 800 x 600, 60 degrees vertical: at depth 10 the view is 2 * 10 * tan(30) high.
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    float half = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {400, 300, 10}, 1e-3f, "centre");
    ExpectNear(cam->WorldToScreenPoint({0, half, 10}), {400, 600, 10}, 1e-2f, "top edge");
    ExpectNear(cam->WorldToScreenPoint({-half * 800.0f / 600.0f, 0, 10}), {0, 300, 10}, 1e-2f, "left edge");
    // Behind the camera the depth is negative, which is how callers tell.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    struct Case {
        Vector3 pos, euler;
        bool ortho;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false},
        {{3, 12, -15}, {48, -20, 0}, false},  // a follow-camera pose
        {{-4, 30, 2}, {90, 0, 0}, true},      // a top-down map camera
        {{1, 2, 3}, {10, 200, 5}, true},
    };
    const Vector3 screens[] = {{400, 300, 5}, {0, 0, 1}, {800, 600, 40}, {123.5f, 456.25f, 12}};
    for (const auto& c : cases) {
        Camera* cam = MakeCamera(c.pos, c.euler, c.ortho);
        cam->OrthographicSize = 7.5f;
        for (const auto& s : screens) {
            Vector3 world = cam->ScreenToWorldPoint(s);
            ExpectNear(cam->WorldToScreenPoint(world), s, 2e-3f * std::max(1.0f, s.z), "screen -> world -> screen");
            // The ray through the same pixel passes through that world point.
            Ray ray = cam->ScreenPointToRay(s);
            Vector3 toPoint = world - ray.origin;
            float along = Vector3::Dot(toPoint, ray.direction);
            ExpectNear(ray.GetPoint(along), world, 2e-3f * std::max(1.0f, s.z), "ray through point");
            EXPECT_GT(along, 0.0f);
            // It starts on the near plane.
            EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->NearClipPlane, 1e-3f);
        }
        GameObject* go = cam->gameObject();
        Object::DestroyImmediate(go);
    }
}

TEST_F(CameraTest, ScreenMathsMatchesTheProjectionMatrix) {
    // The pixels the GPU puts a point at and the pixels game logic computes must agree.
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera({2, 9, -12}, {35, 15, 0}, ortho);
        Matrix4x4 vp = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
        for (const Vector3& p : {Vector3(0, 0, 0), Vector3(3, 1, 4), Vector3(-6, 2, 10)}) {
            Vector4 clip = vp * Vector4(p, 1.0f);
            Vector3 ndc = clip.XYZ() / clip.w;
            Vector3 s = cam->WorldToScreenPoint(p);
            EXPECT_NEAR(s.x, (ndc.x + 1) * 0.5f * 800, 0.05f);
            EXPECT_NEAR(s.y, (ndc.y + 1) * 0.5f * 600, 0.05f);
        }
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheVisibleHeight) {
    // A portrait phone screen: a size of 1920 / 1080 * 10 reaches 10 units to either side,
    // whatever the screen's shape.
    Screen::SetResolution(1080, 1920);
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0}, true);
    cam->OrthographicSize = 1920.0f / 1080.0f * 10.0f;
    ExpectNear(cam->WorldToScreenPoint({10, 0, 0}), {1080, 960, 10}, 1e-2f, "right edge");
    ExpectNear(cam->WorldToScreenPoint({-5, 0, 0}), {270, 960, 10}, 1e-2f, "halfway to the left edge");
    ExpectNear(cam->WorldToScreenPoint({0, cam->OrthographicSize, 0}), {540, 1920, 10}, 1e-2f, "top edge");
    // Depth does not change where an orthographic camera puts a point.
    EXPECT_NEAR(cam->WorldToScreenPoint({2, 1, 50}).x, cam->WorldToScreenPoint({2, 1, 1}).x, 1e-3f);
}

TEST_F(CameraTest, PointVisibility) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->FarClipPlane = 100;
    struct Case {
        Vector3 point;
        bool visible;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 10}, true, "straight ahead"},
        {{0, 0, -10}, false, "behind"},
        {{0, 0, 0.1f}, false, "nearer than the near plane"},
        {{0, 0, 150}, false, "beyond the far plane"},
        {{0, 5.5f, 10}, true, "just inside the top"},
        {{0, 6.0f, 10}, false, "just above the top"},
        {{7.5f, 0, 10}, true, "inside the wider sides"},
        {{8.0f, 0, 10}, false, "outside the right"},
    };
    for (const auto& c : cases) EXPECT_EQ(cam->IsVisible(c.point), c.visible) << c.what;
    // A box that only pokes into the view counts as visible.
    EXPECT_TRUE(cam->IsVisible(Bounds({0, 6.5f, 10}, {2, 2, 2})));
    EXPECT_FALSE(cam->IsVisible(Bounds({0, 9, 10}, {2, 2, 2})));
}

TEST_F(CameraTest, RendererVisibilityFollowsCamerasAndLayers) {
    Camera* cam = MakeCamera({0, 0, -10}, {0, 0, 0});
    MeshRenderer* front = MakeBox({0, 0, 0});
    MeshRenderer* behind = MakeBox({0, 0, -20});
    MeshRenderer* hiddenLayer = MakeBox({1, 0, 0}, 5);
    cam->CullingMask = LayerMask(~(1u << 5));
    EXPECT_TRUE(front->IsVisible());
    EXPECT_FALSE(behind->IsVisible());
    EXPECT_FALSE(hiddenLayer->IsVisible());

    // A second camera looking back sees the box behind the first one; it draws layer 5,
    // but that box is behind it.
    Camera* back = MakeCamera({0, 0, -5}, {0, 180, 0});
    back->CullingMask = LayerMask::Everything();
    EXPECT_TRUE(behind->IsVisible());
    EXPECT_FALSE(hiddenLayer->IsVisible());
    back->SetEnabled(false);
    EXPECT_FALSE(behind->IsVisible());

    // A disabled renderer or an inactive object is never visible.
    front->SetEnabled(false);
    EXPECT_FALSE(front->IsVisible());
    front->SetEnabled(true);
    front->gameObject()->SetActive(false);
    EXPECT_FALSE(front->IsVisible());
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* main = MakeCamera({0, 0, 0}, {0, 0, 0});
    main->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{other});
}

}  // namespace
